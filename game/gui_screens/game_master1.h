#pragma once
// The level controller of a wolf-hunt level (build indices 2 to 6). When it starts it finds the ten
// spawn points "spawnpoint_1" ... "spawnpoint_10", loads the "Wolf_Walk" template and puts the
// level's wolves on the first spawn points. It keeps the time scale (0 while a panel is open, else 1),
// draws the pause button and panel (Main Menu, Resume, Restart) and the exit confirmation, and stops
// offering the pause button once the result screen on the same object has an outcome.

#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/immediate_gui.h"

namespace game {

class LevelCompeletedOrGameOver;

class GameMaster1 : public hunt::Component {
 private:
  float native_width = 1280;
  float native_height = 800;

 public:
  std::vector<hunt::Ref<hunt::SceneObject>> SpawnPoints;
  hunt::TemplateHandle WolfWalk;
  int totalStagsWalk = 0;
  int LevelTotalTime = 0;
  bool isPauseClicked = false;
  bool isEscapeClicked = false;
  int adAds = 0;
  hunt::gui::GuiStyle pauseStyle;
  hunt::Rect pauseR;
  std::string pauseBGText;
  hunt::Rect PausebgR;
  std::string GpauseText;
  hunt::Rect GpauseR;
  hunt::gui::GuiStyle MainMenuStyel;
  hunt::Rect MainMenuR;
  hunt::gui::GuiStyle ResumeStyle;
  hunt::Rect ResumeR;
  hunt::gui::GuiStyle RestartStyel;
  hunt::Rect RestartR;
  std::string EscapeBGText;
  hunt::Rect EscapeR;
  hunt::gui::GuiStyle YesStyel;
  hunt::Rect yesR;
  hunt::gui::GuiStyle noStyle;
  hunt::Rect noR;

  static constexpr int kSpawnPoints = 10;

  struct LevelRow {
    int buildIndex;
    int wolves;
    int seconds;
  };
  // The wolves and total time of each level, by build index; other indices keep the editor's values.
  static constexpr LevelRow kLevels[] = {{2, 3, 60}, {3, 4, 80}, {4, 6, 100}, {5, 8, 120}, {6, 10, 140}};

  void onStart() override;
  void onFrame() override;
  void onGui() override;
  static void reflect(hunt::TypeBuilder<GameMaster1>& t);

 private:
  void spawnWolves();
  void exitConfirmation(hunt::gui::Gui& g);
  bool outcomeShown() const;
  void pausePanel(hunt::gui::Gui& g);
  void resumePlay();
};

}  // namespace game
