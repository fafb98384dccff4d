#pragma once
// A main menu of widget panels: the sound and music switches (each shown by fading its two buttons),
// help and quit panels that slide in and out with scale tweens, the store search, quit, and the way on
// to the scene of build index 1. The music is the audio source on its own object.

#include <string_view>

#include "engine/core.h"

namespace game {

class WidgetMenu : public hunt::Component {
 public:
  bool isEscapeClicked = false;

  void PlayGame();
  void MusicOn();
  void MusicOff();
  void SoundOn();
  void SoundOff();
  void MoreGames();
  void HelpGame();
  void Back();
  void QuitTheGame();
  void noQuit();
  void music();

  void onStart() override;
  static void reflect(hunt::TypeBuilder<WidgetMenu>& t);

 private:
  // Alpha 1 or 0 of the widget on the named object.
  void fade(std::string_view name, bool shown);
  // The scale tween of the named panel, forward (in) or in reverse (out).
  void slide(std::string_view name, bool in);

  bool togAdd = false;
  float timer = 10;
  bool timeToggle = false;
};

}  // namespace game
