#pragma once
// The help overlay of the wolf hunt: a text box in the top-left corner (screen pixels, not the design
// space) with the controls and the bullet camera's preset, and the F key stepping through the
// presets of the scene's bullet camera: 0, 1, ... n-1, then back to -1, "Random Presets".
//
// GameOver offers Restart, which returns to build index 0; M is an empty component.

#include <string>

#include "engine/core.h"

namespace game {

class HowTo : public hunt::Component {
 private:
  std::string presetname = "Random Presets";

 public:
  static constexpr hunt::Rect kBox{20, 20, 300, 170};
  static constexpr const char* kRandom = "Random Presets";

  // The ten lines of help joined by line breaks, the preset's label last.
  std::string helpText() const;
  const std::string& presetName() const { return presetname; }

  void onGui() override;
  static void reflect(hunt::TypeBuilder<HowTo>& t);

 private:
  void nextPreset();

  long steppedInFrame = -1;
};

class GameOver : public hunt::Component {
 public:
  void Restart();
  static void reflect(hunt::TypeBuilder<GameOver>& t) { t.command("Restart", &GameOver::Restart); }
};

class M : public hunt::Component {};

}  // namespace game
