#pragma once
// The level launcher. The level number it records outlives every scene of the run.

#include "engine/core.h"

namespace game {

class GameMaster : public hunt::Component {
 public:
  // The level chosen last; 0 until the first launch of the run.
  static inline int LevelNo = 0;

  static void reflect(hunt::TypeBuilder<GameMaster>& t) { t.staticField("LevelNo", &LevelNo); }
};

}  // namespace game
