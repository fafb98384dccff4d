#pragma once
// The hunt controller: the level's time limit, the player's start in the level's region, the
// countdown, the labels, win and loss, the escape state, the music switch, and the pause and
// navigation commands the hunt scene's buttons call.
//
// After every frame it counts the objects tagged "Enemy": with time left and none counted, the level
// is completed and the next level unlocked.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/core.h"
#include "engine/ui.h"
#include "game/common/scene_refs.h"
#include "game/progress/game_master.h"
#include "game/progress/pref_keys.h"

namespace game {

class Spawaner;

class MasterChild : public hunt::Component {
 public:
  using ObjectRef = SceneRef<hunt::SceneObject>;

  // Set in the scene.
  ObjectRef pauseButton{"pauseButton"}, Gameoverpanel{"Gameoverpanel"}, NextLevel{"NextLevel"}, Pause{"Pause"};
  ObjectRef JunglePos{"JunglePos"}, DesertPos{"DesertPos"}, MountainPos{"MountainPos"}, SnowPos{"SnowPos"};
  SceneRef<hunt::Label> timeLabel{"timeLabel"}, StagesLabel{"StagesLabel"};
  // Looked up when the hunt starts; each then carries the words of its lookup.
  ObjectRef Escape{"Escape"}, playmode{"playmode"}, QzPP{"QzPP"}, Radar{"Radar"}, Player{"Player"},
      pause{"pause"}, Gameover{"Gameover"};

  float Levelstime = 0;
  std::vector<hunt::Ref<hunt::SceneObject>> stages;
  int RemianedStages = 0;
  bool isPaused = false;
  bool isGameOver = false;
  bool isCompleted = false;

  // The level's time limit in seconds, from the level catalogue; none for a number it does not hold.
  static std::optional<float> timeLimitFor(int levelNo);
  // "2:05" for 125.3 s; a remainder just below zero reads "-1:59".
  static std::string formatTime(float seconds);

  // One step of a state's panel table: show or hide one panel.
  struct PanelSwitch {
    ObjectRef MasterChild::*panel;
    bool shown;
  };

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
  // Brings `stages` to the active objects tagged "Enemy", in creation order.
  void listAnimals();
  // Unlocks the level after `level` in the preferences.
  void unlockNextLevel(int level);
  GameMaster::Statics& statics();
  void movePlayerToRegionStart();
  void presentEndStates();
  // Shows and hides panels in the order listed.
  void switchPanels(std::span<const PanelSwitch> panels);
  void updateLabels();
  void decideEnd();
  bool animalsMissing();
  // "True" unmutes, "False" mutes, anything else leaves the music alone.
  void applyPlayRule();
  // Pause and end states: muted whenever the switch holds either value.
  void applySilenceRule();

  bool isEscaped = false;
  int togle = 1;
  hunt::Ref<hunt::AudioSource> music_;
  // The labels' last texts with what they show (the countdown it was made from, its minutes and
  // seconds; the animals left).
  struct TimeText {
    float seconds;
    std::pair<int, int> shown;
    std::string text;
  };
  std::optional<TimeText> timeText_;
  std::optional<std::pair<int, std::string>> stagesText_;
  // The last unlock written: for which level, the key, and the store's revision just after.
  struct Unlocked {
    int level;
    std::string key;
    std::uint64_t revision;
  };
  std::optional<Unlocked> unlocked_;
  prefkeys::KeptMusicSwitch musicSwitch_;
  GameMaster::Statics* statics_ = nullptr;
  std::vector<hunt::SceneObject*> animalsScratch_;
  std::uint64_t listedAtTree_ = ~std::uint64_t{0};  // the tree version of the last listing; none yet
  struct FoundSpawner {
    std::uint64_t tree;  // the world's tree version it was found at
    const Spawaner* spawner;
  };
  std::optional<FoundSpawner> spawner_;  // the frame's animals, in a vector kept from frame to frame
};

}  // namespace game
