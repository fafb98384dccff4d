#pragma once
// The options screen: the player's own settings (engine/settings.h), changed live. It is the
// "OptionsPanel" template, opened over the main menu or the hunt's pause panel by a button carrying
// `OptionsButton`; each row of the panel ("Master", "Music", ...) holds a "Value" label this
// component keeps up to date and buttons bound to its commands. A key row's Set button waits for the
// next key the player presses and binds it (an input that had that key takes the row's old one);
// Set again lets it be. Close shows again what it covered.

#include <string>

#include "engine/core.h"
#include "engine/settings.h"

namespace game {

class OptionsScreen : public hunt::Component {
 public:
  // What the screen covers while it is open (the main menu, the pause panel).
  hunt::Ref<hunt::SceneObject> covered;
  // The input whose key row waits for a key ("Jump"), empty when none does.
  std::string listening;

  void onFrame() override;

  void MasterDown() { step(&hunt::PlayerSettings::masterVolume, -10, 0, 100); }
  void MasterUp() { step(&hunt::PlayerSettings::masterVolume, 10, 0, 100); }
  void MusicDown() { step(&hunt::PlayerSettings::musicVolume, -10, 0, 100); }
  void MusicUp() { step(&hunt::PlayerSettings::musicVolume, 10, 0, 100); }
  void EffectsDown() { step(&hunt::PlayerSettings::effectsVolume, -10, 0, 100); }
  void EffectsUp() { step(&hunt::PlayerSettings::effectsVolume, 10, 0, 100); }
  void SensitivityDown() { step(&hunt::PlayerSettings::lookSensitivity, -10, hunt::kMinLookSensitivity, hunt::kMaxLookSensitivity); }
  void SensitivityUp() { step(&hunt::PlayerSettings::lookSensitivity, 10, hunt::kMinLookSensitivity, hunt::kMaxLookSensitivity); }
  void InvertY() { flip(&hunt::PlayerSettings::invertY); }
  void Fullscreen() { flip(&hunt::PlayerSettings::fullscreen); }
  void Vsync() { flip(&hunt::PlayerSettings::vsync); }
  void PauseOnFocusLoss() { flip(&hunt::PlayerSettings::pauseOnFocusLoss); }
  void KeepLastSession() { flip(&hunt::PlayerSettings::keepLastSession); }
  void BindForward() { listen("Vertical+"); }
  void BindBackward() { listen("Vertical-"); }
  void BindLeft() { listen("Horizontal-"); }
  void BindRight() { listen("Horizontal+"); }
  void BindRun() { listen("Fire2"); }
  void BindJump() { listen("Jump"); }
  void BindBreath() { listen("Breath"); }
  void BindWeapon() { listen("Q"); }
  void BindPause() { listen("P"); }
  void BindLeave() { listen("Escape"); }
  void BindHelp() { listen("F"); }
  // Auto, shown, hidden, and round again.
  void TouchControls();
  void Close();

  static void reflect(hunt::TypeBuilder<OptionsScreen>& t);

 private:
  void step(int hunt::PlayerSettings::*field, int by, int lo, int hi);
  void flip(bool hunt::PlayerSettings::*field);
  void listen(const char* input);
  void takeTypedKey();
  void show(const char* row, const std::string& text);
};

// On a button: opens the options screen over `cover`, making it from its template the first time.
class OptionsButton : public hunt::Component {
 public:
  hunt::Ref<hunt::SceneObject> cover;

  void Open();
  static void reflect(hunt::TypeBuilder<OptionsButton>& t);
};

}  // namespace game
