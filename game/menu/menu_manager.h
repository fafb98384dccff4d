#pragma once
// The menu controller. Its entry flags outlive scene loads: the hunt's Next command sets IsNextbtn so
// the menu opens on level selection.

#include "engine/core.h"

namespace game {

class MenuManager : public hunt::Component {
 public:
  // What outlives the scenes of a run (MenuManager.IsNextbtn … in scripts). Each world keeps its own.
  struct Statics {
    bool IsNextbtn = false;
    int SceneSelection = 0;
    bool Hunt = false;
  };
  static Statics& statics(hunt::World& world) { return world.runState().get<Statics>(); }

  static void reflect(hunt::TypeBuilder<MenuManager>& t) {
    t.staticField("IsNextbtn", &Statics::IsNextbtn)
        .staticField("SceneSelection", &Statics::SceneSelection)
        .staticField("Hunt", &Statics::Hunt);
  }
};

}  // namespace game
