#include "game/menu/options_screen.h"

#include <algorithm>

#include "engine/ui.h"

namespace game {

namespace {

constexpr const char* kTemplate = "OptionsPanel";

std::string onOff(bool on) { return on ? "On" : "Off"; }
std::string percent(int value) { return std::to_string(value) + "%"; }

}  // namespace

void OptionsScreen::reflect(hunt::TypeBuilder<OptionsScreen>& t) {
  t.field("covered", &OptionsScreen::covered)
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
      .command("TouchControls", &OptionsScreen::TouchControls)
      .command("Close", &OptionsScreen::Close);
}

void OptionsScreen::onFrame() {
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
  show("TouchControls", kTouch[static_cast<int>(s.touchControls)]);
}

void OptionsScreen::show(const char* row, const std::string& text) {
  hunt::SceneObject* value = object().findPath(std::string(row) + "/Value");
  hunt::Label* label = value ? value->getComponent<hunt::Label>() : nullptr;
  if (!label) return reportMissing(std::string("row ") + row + "/Value with a Label");
  if (label->text() != text) label->setText(text);
}

void OptionsScreen::step(int hunt::PlayerSettings::*field, int by, int lo, int hi) {
  hunt::PlayerSettings s = hunt::playerSettings(world()).current();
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
  s.touchControls = static_cast<hunt::TouchControlsMode>((static_cast<int>(s.touchControls) + 1) % 3);
  hunt::playerSettings(world()).change(s);
}

void OptionsScreen::Close() {
  object().setActive(false);
  if (hunt::SceneObject* c = covered.get()) c->setActive(true);
  covered = nullptr;
}

void OptionsButton::reflect(hunt::TypeBuilder<OptionsButton>& t) {
  t.field("cover", &OptionsButton::cover).command("Open", &OptionsButton::Open);
}

void OptionsButton::Open() {
  hunt::SceneObject* panel = world().findByNameIncludingInactive(kTemplate);
  if (!panel) panel = world().instantiate(kTemplate, {}, hunt::Quat{});
  if (!panel) return reportMissing(std::string("template ") + kTemplate);
  OptionsScreen* screen = panel->getComponent<OptionsScreen>();
  if (!screen) return reportMissing(std::string(kTemplate) + " with an OptionsScreen");
  if (hunt::SceneObject* c = cover.get()) {
    c->setActive(false);
    screen->covered = c;
  }
  panel->setActive(true);
  screen->onFrame();  // its values show in the frame it opens
}

}  // namespace game
