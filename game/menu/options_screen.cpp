/*
 * Shows the player's settings on the options panel and writes changes back to the shared settings.
 * Commands take a copy of the current settings, alter one value and hand the copy to change;
 * onFrame then reads the settings afresh and updates the row labels, so commands need not touch
 * the labels. Key binding spans several frames: listen marks a row as waiting, and takeTypedKey
 * completes the binding once a key arrives. OptionsButton finds or creates the panel, and Close
 * gives the screen back to what was covered.
 */
#include "game/menu/options_screen.h"

#include <algorithm>

#include "engine/ui.h"

namespace game {

namespace {

// Serves both as the object name Open searches for and as the template it instantiates when the
// search finds nothing.
constexpr const char* kTemplate = "OptionsPanel";

std::string onOff(bool on) { return on ? "On" : "Off"; }
std::string percent(int value) { return std::to_string(value) + "%"; }

// The key rows of the template, and the input each binds.
constexpr const char* kKeyRows[][2] = {
    {"Forward", "Vertical+"}, {"Backward", "Vertical-"}, {"Left", "Horizontal-"}, {"Right", "Horizontal+"},
    {"Run", "Fire2"},         {"Jump", "Jump"},      {"Breath", "Breath"},    {"Weapon", "Q"},
    {"Pause", "P"},           {"Leave", "Escape"},   {"Help", "F"}};

}  // namespace

void OptionsScreen::reflect(hunt::TypeBuilder<OptionsScreen>& t) {
  t.field("covered", &OptionsScreen::covered)
      .field("listening", &OptionsScreen::listening)
      .command("MasterDown", &OptionsScreen::MasterDown)
      .command("MasterUp", &OptionsScreen::MasterUp)
      .command("MusicDown", &OptionsScreen::MusicDown)
      .command("MusicUp", &OptionsScreen::MusicUp)
      .command("EffectsDown", &OptionsScreen::EffectsDown)
      .command("EffectsUp", &OptionsScreen::EffectsUp)
      .command("SensitivityDown", &OptionsScreen::SensitivityDown)
      .command("SensitivityUp", &OptionsScreen::SensitivityUp)
      .command("InvertY", &OptionsScreen::InvertY)
      .command("Fullscreen", &OptionsScreen::Fullscreen)
      .command("Vsync", &OptionsScreen::Vsync)
      .command("PauseOnFocusLoss", &OptionsScreen::PauseOnFocusLoss)
      .command("KeepLastSession", &OptionsScreen::KeepLastSession)
      .command("BindForward", &OptionsScreen::BindForward)
      .command("BindBackward", &OptionsScreen::BindBackward)
      .command("BindLeft", &OptionsScreen::BindLeft)
      .command("BindRight", &OptionsScreen::BindRight)
      .command("BindRun", &OptionsScreen::BindRun)
      .command("BindJump", &OptionsScreen::BindJump)
      .command("BindBreath", &OptionsScreen::BindBreath)
      .command("BindWeapon", &OptionsScreen::BindWeapon)
      .command("BindPause", &OptionsScreen::BindPause)
      .command("BindLeave", &OptionsScreen::BindLeave)
      .command("BindHelp", &OptionsScreen::BindHelp)
      .command("TouchControls", &OptionsScreen::TouchControls)
      .command("Close", &OptionsScreen::Close);
}

void OptionsScreen::onFrame() {
  // Runs before the settings are read, so a key bound in this frame already shows in its row
  // below.
  takeTypedKey();
  const hunt::PlayerSettings& s = hunt::playerSettings(world()).current();
  show("Master", percent(s.masterVolume));
  show("Music", percent(s.musicVolume));
  show("Effects", percent(s.effectsVolume));
  show("Sensitivity", percent(s.lookSensitivity));
  show("InvertY", onOff(s.invertY));
  show("Fullscreen", onOff(s.fullscreen));
  show("Vsync", onOff(s.vsync));
  show("PauseOnFocusLoss", onOff(s.pauseOnFocusLoss));
  static const char* const kTouch[] = {"Auto", "Shown", "Hidden"};
  // The mode's number is the index, so these texts must stay in the order of the enum and match
  // the count of 3 that TouchControls cycles through.
  show("TouchControls", kTouch[static_cast<int>(s.touchControls)]);
  show("KeepLastSession", onOff(s.keepLastSession));
  // listening is a std::string, so this compares text, not pointers. A waiting row shows the
  // prompt in place of its key.
  for (const auto& [row, input] : kKeyRows) show(row, listening == input ? "Press a key" : hunt::boundKey(s, input));
}

// The key the front end passed on while the row waited binds it; until one comes, the screen asks
// again every frame.
void OptionsScreen::takeTypedKey() {
  if (listening.empty()) return;
  const std::string& typed = world().input().typedKey();
  if (typed.empty()) return world().input().askForKey();
  hunt::PlayerSettings s = hunt::playerSettings(world()).current();
  // Binding needs the input's name, so listening is cleared last; clearing it also stops the next
  // frame from taking another key for this row.
  hunt::bindKey(s, listening, typed);
  hunt::playerSettings(world()).change(s);
  listening.clear();
}

void OptionsScreen::listen(const char* input) {
  // The same row again cancels the wait: "Jump" while listening is "Jump" gives an empty string. A
  // different row takes the wait over, so at most one row waits at a time.
  listening = listening == input ? "" : input;
  if (!listening.empty()) world().input().askForKey();
}

void OptionsScreen::show(const char* row, const std::string& text) {
  // The row name is the first part of the path: "Music" leads to "Music/Value" under the panel. A
  // renamed row is reported and skipped, and the remaining rows still update.
  hunt::SceneObject* value = object().findPath(std::string(row) + "/Value");
  hunt::Label* label = value ? value->getComponent<hunt::Label>() : nullptr;
  if (!label) return reportMissing(std::string("row ") + row + "/Value with a Label");
  // This runs for every row in every frame, so the label is written only when its text differs.
  if (label->text() != text) label->setText(text);
}

void OptionsScreen::step(int hunt::PlayerSettings::*field, int by, int lo, int hi) {
  hunt::PlayerSettings s = hunt::playerSettings(world()).current();
  // The member pointer lets one method serve the volumes and the sensitivity. Clamping follows the
  // addition: a volume of 95 stepped up by 10 ends at 100, and 0 stepped down stays 0.
  s.*field = std::clamp(s.*field + by, lo, hi);
  hunt::playerSettings(world()).change(s);
}

void OptionsScreen::flip(bool hunt::PlayerSettings::*field) {
  hunt::PlayerSettings s = hunt::playerSettings(world()).current();
  s.*field = !(s.*field);
  hunt::playerSettings(world()).change(s);
}

void OptionsScreen::TouchControls() {
  hunt::PlayerSettings s = hunt::playerSettings(world()).current();
  // Moves to the next mode and wraps: 1 becomes 2, and 2 becomes (2 + 1) % 3 = 0.
  s.touchControls = static_cast<hunt::TouchControlsMode>((static_cast<int>(s.touchControls) + 1) % 3);
  hunt::playerSettings(world()).change(s);
}

void OptionsScreen::Close() {
  // Drops a pending key wait, so the panel does not reopen with a row still waiting.
  listening.clear();
  object().setActive(false);
  if (hunt::SceneObject* c = covered.get()) c->setActive(true);
  // Open sets covered only when the button has a cover; a reference left here could make a later
  // Close show the wrong panel.
  covered = nullptr;
}

void OptionsButton::reflect(hunt::TypeBuilder<OptionsButton>& t) {
  t.field("cover", &OptionsButton::cover).command("Open", &OptionsButton::Open);
}

void OptionsButton::Open() {
  // Close deactivates the panel without destroying it, so the search has to include inactive
  // objects or each opening would create another panel.
  hunt::SceneObject* panel = world().findByNameIncludingInactive(kTemplate);
  if (!panel) panel = world().instantiate(kTemplate, {}, hunt::Quat{});
  if (!panel) return reportMissing(std::string("template ") + kTemplate);
  OptionsScreen* screen = panel->getComponent<OptionsScreen>();
  if (!screen) return reportMissing(std::string(kTemplate) + " with an OptionsScreen");
  // The cover is hidden only once the panel and its screen are found; the failures above leave the
  // player's current panel visible.
  if (hunt::SceneObject* c = cover.get()) {
    c->setActive(false);
    screen->covered = c;
  }
  panel->setActive(true);
  screen->onFrame();  // its values show in the frame it opens
}

}  // namespace game
