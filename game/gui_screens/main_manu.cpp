/*
 * Runs the main menu, its two switches and its exit confirmation. The stored preferences are the
 * only record of the switches: a click in onGui writes them, and onFrame applies the music one on
 * the next frame. isEscapeClicked links the rest, as onFrame toggles it and onGui then lets the
 * confirmation take over the pass.
 */
#include "game/gui_screens/main_manu.h"

#include "game/common/store_links.h"
#include "game/gui_screens/gui_screen.h"
#include "game/progress/pref_keys.h"

namespace game {

void MainManu::reflect(hunt::TypeBuilder<MainManu>& t) {
  t.field("native_width", &MainManu::native_width)
      .field("native_height", &MainManu::native_height)
      .field("BackGroundTex", &MainManu::BackGroundTex)
      .field("BackGroundR", &MainManu::BackGroundR)
      .field("titleText", &MainManu::titleText)
      .field("titleR", &MainManu::titleR)
      .field("playStyle", &MainManu::playStyle)
      .field("playR", &MainManu::playR)
      .field("soundOnStyle", &MainManu::soundOnStyle)
      .field("soundOnR", &MainManu::soundOnR)
      .field("soundOffStyle", &MainManu::soundOffStyle)
      .field("soundOffR", &MainManu::soundOffR)
      .field("musicOnStyle", &MainManu::musicOnStyle)
      .field("musicOnR", &MainManu::musicOnR)
      .field("musicOffStyle", &MainManu::musicOffStyle)
      .field("musicOffR", &MainManu::musicOffR)
      .field("moreStyle", &MainManu::moreStyle)
      .field("moreR", &MainManu::moreR)
      .field("EscapeBGText", &MainManu::EscapeBGText)
      .field("EscapeR", &MainManu::EscapeR)
      .field("YesStyel", &MainManu::YesStyel)
      .field("yesR", &MainManu::yesR)
      .field("noStyle", &MainManu::noStyle)
      .field("noR", &MainManu::noR)
      .field("isEscapeClicked", &MainManu::isEscapeClicked);
}

void MainManu::onStart() {
  isEscapeClicked = false;
  // Done before any button is drawn, because switchButton shows nothing for a value other than the
  // two it knows.
  prefkeys::normaliseSwitches(world().prefs());
}

void MainManu::onFrame() {
  // Applied every frame, so a change of the switch needs no further call. While the confirmation
  // is open, its GUI passes switch the music off again.
  gui_screen::applyMusicSwitch(*this);
  if (world().input().getKeyDown("Escape")) isEscapeClicked = !isEscapeClicked;
}

void MainManu::onGui() {
  hunt::gui::Gui& g = gui_screen::beginDesignSpace(*this, native_width, native_height);
  g.drawTexture(BackGroundR, BackGroundTex);
  // Returning here leaves the title and the menu buttons undrawn, and a button that isn't drawn
  // can't be clicked.
  if (isEscapeClicked && exitConfirmation(g)) return;
  g.drawTexture(titleR, titleText);
  if (g.button(playR, "", playStyle)) world().loadScene(1);
  switchButton(g, prefkeys::kSoundOn, soundOnStyle, soundOnR, soundOffStyle, soundOffR);
  switchButton(g, prefkeys::kMusicOn, musicOnStyle, musicOnR, musicOffStyle, musicOffR);
  if (g.button(moreR, "", moreStyle)) openStore(*this, kDeveloperPage);
}

bool MainManu::exitConfirmation(hunt::gui::Gui& g) {
  gui_screen::silenceMusic(*this);
  world().setTimeScale(0);
  g.drawTexture(EscapeR, EscapeBGText);
  if (g.button(yesR, "", YesStyel)) world().quit();
  if (g.button(noR, "", noStyle)) {
    gui_screen::applyMusicSwitch(*this);
    // The flag is not cleared here, so this pass still ends with true; onStart clears it once the
    // scene is loaded again.
    world().loadScene(world().sceneIndex());
  }
  return isEscapeClicked;
}

// Shows the button of the switch's current state; a click stores the other state and saves. A value
// that is neither "True" nor "False" shows no button at all.
void MainManu::switchButton(hunt::gui::Gui& g, const char* key, const hunt::gui::GuiStyle& onStyle, hunt::Rect onR,
                            const hunt::gui::GuiStyle& offStyle, hunt::Rect offR) {
  hunt::PrefStore& prefs = world().prefs();
  // Read once per pass, so a click that stores "False" can't go on to draw and test the other
  // button in that pass. The next pass reads the new value and swaps the buttons.
  const std::string value = prefs.getString(key);
  if (value == prefkeys::kTrue) {
    if (g.button(onR, "", onStyle)) {
      prefs.setString(key, prefkeys::kFalse);
      prefs.save();
    }
  } else if (value == prefkeys::kFalse) {
    if (g.button(offR, "", offStyle)) {
      prefs.setString(key, prefkeys::kTrue);
      prefs.save();
    }
  }
}

}  // namespace game
