#pragma once
// The outcome of a wolf-hunt level, decided every frame and shown as a panel. No object tagged "wolf"
// left: completed, and the level's unlock key ("L2" for build index 2 ... "L9" for 9) is set to 1.
// The health gauge healthR narrower than 0: lost, which wins over completed. While a panel shows the
// music is off, the player's input is off and the time scale is 0. A GameMaster on the same object
// keeps every panel hidden (the flags and keys are still set).

#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/immediate_gui.h"

namespace game {

class LevelCompeletedOrGameOver : public hunt::Component {
 private:
  float native_width = 1280;
  float native_height = 800;

 public:
  bool GameOver = false;
  bool Complt = false;
  std::vector<hunt::Ref<hunt::SceneObject>> stages;
  int totalStages = 0;
  hunt::Rect healthR;
  float TotalTime = 0;
  float tempTime = 0;
  int adAds = 0;
  std::string gameOverBackgroundT;
  hunt::Rect gameOverBackgroundR;
  std::string gameOverText;
  hunt::Rect gameOverR;
  hunt::gui::GuiStyle restartStyle;
  hunt::Rect restartR;
  hunt::gui::GuiStyle mainMenuStyle;
  hunt::Rect mainMenuR;
  std::string levelcompletedText;
  hunt::Rect levelcompletedR;
  hunt::gui::GuiStyle mainMenuStyle1;
  hunt::Rect mainMenuR1;
  hunt::gui::GuiStyle nextLevelStyle;
  hunt::Rect nextLevelR;
  std::string GamecompletedText;
  hunt::Rect GamecompletedR;

  // The last build index whose completion unlocks something, and the last level of the list.
  static constexpr int kFirstKeyedIndex = 2, kLastKeyedIndex = 9, kLastLevelIndex = 5;

  // Rounds to the nearest whole number, a half to the even one (2.5 -> 2, 3.5 -> 4, -1.5 -> -2).
  static float roundHalfToEven(float value);

  void onStart() override;
  void onFrame() override;
  void onGui() override;
  static void reflect(hunt::TypeBuilder<LevelCompeletedOrGameOver>& t);

 private:
  bool panelsHidden() const;
  void gameOverPanel(hunt::gui::Gui& g);
  void completedPanel(hunt::gui::Gui& g);
  void holdPlayer();
  void restorePlayer();
};

}  // namespace game
