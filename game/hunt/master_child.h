#pragma once
// The hunt controller: the level's time limit, the player's start in the level's region, the
// countdown, the labels, win and loss, the escape state, the music switch, and the pause and
// navigation commands the hunt scene's buttons call.
//
// After every frame it counts the objects tagged "Enemy": with time left and none counted, the level
// is completed and the next level unlocked.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class MasterChild : public hunt::Component {
 public:
  // Set in the scene.
  hunt::Ref<hunt::SceneObject> pauseButton, Gameoverpanel, NextLevel, Pause;
  hunt::Ref<hunt::SceneObject> JunglePos, DesertPos, MountainPos, SnowPos;
  hunt::Ref<hunt::Label> timeLabel, StagesLabel;
  // Looked up when the hunt starts.
  hunt::Ref<hunt::SceneObject> Escape, playmode, QzPP, Radar, Player, pause, Gameover;

  float Levelstime = 0;
  std::vector<hunt::Ref<hunt::SceneObject>> stages;
  int RemianedStages = 0;
  bool isPaused = false;
  bool isGameOver = false;
  bool isCompleted = false;

  // The level's time limit in seconds; none outside 1–24.
  static std::optional<float> timeLimitFor(int levelNo);
  // "2:05" for 125.3 s; a remainder just below zero reads "-1:59".
  static std::string formatTime(float seconds);

  // Pause and navigation commands.
  void PauSe();
  void Resume();
  void PPause();
  void RResume();
  void Restart();
  void nextLevel();
  void menu();
  void Yes();
  void No();
  void Rate();
  void MORE();
  void StoreApps() {}

  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onAfterFrame() override;
  static void reflect(hunt::TypeBuilder<MasterChild>& t);

 private:
  void lookUpSceneObjects();
  void movePlayerToRegionStart();
  void presentEndStates();
  void updateLabels();
  void decideEnd();
  // "True" unmutes, "False" mutes, anything else leaves the music alone.
  void applyPlayRule();
  // Pause and end states: muted whenever the switch holds either value.
  void applySilenceRule();
  void showAdMob();
  void showVideoAd();
  void openStore(const std::string& pathAndQuery);

  bool isEscaped = false;
  int togle = 1;
  hunt::Ref<hunt::AudioSource> music_;
};

}  // namespace game
