#pragma once
// The level list of the older front end (build index 1): five wolf-hunt levels, level 1 always open,
// level k open exactly when the integer key "Lk" holds 1, a lock picture instead of the button
// otherwise. Once "L6" holds 1 (the last level done) the list sends the player back to the main menu
// whenever it is opened. Keys are read in every pass, nothing is cached.

#include <array>
#include <string>

#include "engine/core.h"
#include "engine/immediate_gui.h"

namespace game {

class LevelSelection_D : public hunt::Component {
 private:
  float native_width = 1280;
  float native_height = 800;

 public:
  std::string mainBg1Tex;
  hunt::Rect mainBg1R;
  std::string LevelBg1Tex;
  hunt::Rect LevelBg1R;
  hunt::gui::GuiStyle menuTex;
  hunt::Rect menuR;
  hunt::gui::GuiStyle nextText;
  hunt::Rect nextR;
  hunt::gui::GuiStyle GL1Tex, GL2Tex, GL3Tex, GL4Tex, GL5Tex;
  hunt::Rect GL1R, GL2R, GL3R, GL4R, GL5R;
  std::string lockTex2, lockTex3, lockTex4, lockTex5;
  hunt::Rect lockR2, lockR3, lockR4, lockR5;

  void onStart() override;
  void onGui() override;
  static void reflect(hunt::TypeBuilder<LevelSelection_D>& t);

 private:
  struct Row {
    const char* key;  // nullptr: always open
    const hunt::gui::GuiStyle* style;
    const hunt::Rect* rect;
    const std::string* lockTex;
    const hunt::Rect* lockR;
    int buildIndex;
  };
  std::array<Row, 5> rows() const;
};

}  // namespace game
