#pragma once
// A region button of the level selection drawn as a tab: lit while the region's level panel is the
// one shown, as the scene made it otherwise. It follows the panel rather than the controller's
// selection, so the mark always names the levels on screen (also when the selection is frozen).

#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class RegionTab : public hunt::Component {
 public:
  hunt::Ref<hunt::SceneObject> panel;                 // the region's level buttons
  hunt::Color chosenColor{0.88f, 0.7f, 0.32f, 0.97f};  // the lit face: the frame's gold
  hunt::Color chosenTextColor{0.13f, 0.1f, 0.04f, 1};

  void onStart() override;
  // After every onFrame: the menu shows or hides the panels in its own.
  void onAfterFrame() override;
  static void reflect(hunt::TypeBuilder<RegionTab>& t);

 private:
  hunt::Ref<hunt::Button> button_;
  hunt::Color sceneColor_, sceneTextColor_;
};

}  // namespace game
