#pragma once
// The first screen of the older front end, drawn with the immediate-mode GUI in the 1280 x 800 design
// space: background, title, Play (the level list, build index 1), the sound and music switches, More
// (the publisher's store page) and the exit confirmation that Escape opens and closes. While the
// confirmation is open the time scale is 0, the music is off and the menu below cannot be clicked.

#include <string>

#include "engine/core.h"
#include "engine/immediate_gui.h"

namespace game {

class MainManu : public hunt::Component {
 private:
  float native_width = 1280;
  float native_height = 800;

 public:
  std::string BackGroundTex;
  hunt::Rect BackGroundR;
  std::string titleText;
  hunt::Rect titleR;
  hunt::gui::GuiStyle playStyle;
  hunt::Rect playR;
  hunt::gui::GuiStyle soundOnStyle;
  hunt::Rect soundOnR;
  hunt::gui::GuiStyle soundOffStyle;
  hunt::Rect soundOffR;
  hunt::gui::GuiStyle musicOnStyle;
  hunt::Rect musicOnR;
  hunt::gui::GuiStyle musicOffStyle;
  hunt::Rect musicOffR;
  hunt::gui::GuiStyle moreStyle;
  hunt::Rect moreR;
  std::string EscapeBGText;
  hunt::Rect EscapeR;
  hunt::gui::GuiStyle YesStyel;
  hunt::Rect yesR;
  hunt::gui::GuiStyle noStyle;
  hunt::Rect noR;
  bool isEscapeClicked = false;

  static constexpr const char* kDeveloperPage = "/store/apps/developer?id=Kestrune";

  void onStart() override;
  void onFrame() override;
  void onGui() override;
  static void reflect(hunt::TypeBuilder<MainManu>& t);

 private:
  // Whether the pass ends here (the confirmation is still open).
  bool exitConfirmation(hunt::gui::Gui& g);
  void switchButton(hunt::gui::Gui& g, const char* key, const hunt::gui::GuiStyle& onStyle, hunt::Rect onR,
                    const hunt::gui::GuiStyle& offStyle, hunt::Rect offR);
};

}  // namespace game
