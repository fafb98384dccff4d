#pragma once
// What the screens of the older front end share: the design-space scaling (rectangles in a 1280 x 800
// design space, stretched per axis to the screen), the music switch applied to the screen's own audio
// source, and the player's input switched off while a panel is up.

#include "engine/audio.h"
#include "engine/core.h"
#include "engine/immediate_gui.h"

namespace game::gui_screen {

// Sets the GUI transform for this pass: screen size / design size, per axis.
inline hunt::gui::Gui& beginDesignSpace(hunt::Component& screen, float nativeWidth, float nativeHeight) {
  hunt::gui::Gui& g = hunt::gui::of(screen.world());
  g.setMatrix(hunt::gui::designSpaceMatrix(screen.world(), nativeWidth, nativeHeight));
  return g;
}

// The audio source on the screen's own object that plays its music; said once when there is none.
hunt::AudioSource* music(const hunt::Component& screen);
// "MusicOn" "True" enables the music, "False" disables it; any other value leaves it as it is.
void applyMusicSwitch(const hunt::Component& screen);
// With "MusicOn" holding "True" or "False" the music goes off; any other value leaves it.
void silenceMusic(const hunt::Component& screen);
// The first-person input component of the object tagged "Player", switched on or off.
void setPlayerInput(const hunt::Component& screen, bool on);

}  // namespace game::gui_screen
