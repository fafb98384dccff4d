#pragma once
// The level launcher: one launch command per level button (JLevel1 … SLevel6 launch levels 1 … 24),
// recording the level in LevelNo, which outlives every scene of the run, and loading the hunt.

#include "engine/core.h"

namespace game {

class SoundPlayerScript;

class GameMaster : public hunt::Component {
 public:
  // The level chosen last; 0 until the first launch of the run.
  static inline int LevelNo = 0;

  hunt::Ref<hunt::SceneObject> LoadingPanel;

  void JLevel1() { launch(1); }
  void JLevel2() { launch(2); }
  void JLevel3() { launch(3); }
  void JLevel4() { launch(4); }
  void JLevel5() { launch(5); }
  void JLevel6() { launch(6); }
  void DLevel1() { launch(7); }
  void DLevel2() { launch(8); }
  void DLevel3() { launch(9); }
  void DLevel4() { launch(10); }
  void DLevel5() { launch(11); }
  void DLevel6() { launch(12); }
  void MLevel1() { launch(13); }
  void MLevel2() { launch(14); }
  void MLevel3() { launch(15); }
  void MLevel4() { launch(16); }
  void MLevel5() { launch(17); }
  void MLevel6() { launch(18); }
  void SLevel1() { launch(19); }
  void SLevel2() { launch(20); }
  void SLevel3() { launch(21); }
  void SLevel4() { launch(22); }
  void SLevel5() { launch(23); }
  void SLevel6() { launch(24); }

  void onStart() override;
  static void reflect(hunt::TypeBuilder<GameMaster>& t);

 private:
  void launch(int level);
  hunt::Routine LoadLevel();

  hunt::Ref<SoundPlayerScript> obj;
};

}  // namespace game
