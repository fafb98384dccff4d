#pragma once
// The level launcher: one launch command per level button (JLevel1 … SLevel6 launch levels 1 … 24, as
// the level catalogue numbers them), recording the level in LevelNo, which outlives every scene of the
// run, and loading the hunt.

#include "engine/core.h"

namespace game {

class SoundPlayerScript;

class GameMaster : public hunt::Component {
 public:
  // What outlives the scenes of a run (GameMaster.LevelNo in scripts). Each world keeps its own.
  struct Statics {
    // The level chosen last; 0 until the first launch of the run.
    int LevelNo = 0;
  };
  static Statics& statics(hunt::World& world) { return world.runState().get<Statics>(); }

  hunt::Ref<hunt::SceneObject> LoadingPanel;

  // Launches level `level`: what every launch command (JLevel1 …) does with its own number.
  void launch(int level);

  void onStart() override;
  static void reflect(hunt::TypeBuilder<GameMaster>& t);

 private:
  hunt::Routine LoadLevel();

  hunt::Ref<SoundPlayerScript> obj;
};

}  // namespace game
