/*
 * Copies the state of one preference onto a button's text each frame; the start step must first
 * find the button and keep its scene text as the fallback.
 */
#include "game/menu/switch_label.h"

#include "game/progress/pref_keys.h"

namespace game {

void SwitchLabel::reflect(hunt::TypeBuilder<SwitchLabel>& t) {
  t.field("key", &SwitchLabel::key).field("onText", &SwitchLabel::onText).field("offText", &SwitchLabel::offText);
}

void SwitchLabel::onStart() {
  button_ = getComponent<hunt::Button>();
  if (!button_) return reportMissing("Button on its own object");
  sceneText_ = button_->text;
  onFrame();
}

void SwitchLabel::onFrame() {
  hunt::Button* button = button_.get();
  // Start has already reported a missing button, so this stays quiet.
  if (!button) return;
  const std::string value = world().prefs().getString(key);
  button->text = value == prefkeys::kTrue ? onText : value == prefkeys::kFalse ? offText : sceneText_;
}

}  // namespace game
