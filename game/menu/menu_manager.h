#pragma once
// The menu controller. Its entry flags outlive scene loads: the hunt's Next command sets IsNextbtn so
// the menu opens on level selection.

#include "engine/core.h"

namespace game {

class MenuManager : public hunt::Component {
 public:
  static inline bool IsNextbtn = false;
  static inline int SceneSelection = 0;
  static inline bool Hunt = false;

  static void reflect(hunt::TypeBuilder<MenuManager>& t) {
    t.staticField("IsNextbtn", &IsNextbtn).staticField("SceneSelection", &SceneSelection).staticField("Hunt", &Hunt);
  }
};

}  // namespace game
