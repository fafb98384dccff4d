#pragma once
// Shows a switch of the preference store on a button of its object: onText while the key holds
// "True", offText while it holds "False", and the button's text from the scene in the third state.
// The menu's sound button flips the switch without saying where it stands; this says it.

#include <string>

#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class SwitchLabel : public hunt::Component {
 public:
  std::string key = "SoundOn";
  std::string onText = "On";
  std::string offText = "Off";

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<SwitchLabel>& t);

 private:
  hunt::Ref<hunt::Button> button_;
  std::string sceneText_;
};

}  // namespace game
