#pragma once
// A button target that loads a scene by name: how the menu reaches screens that no game command
// loads (the widget menu, the loading screen).

#include <string>

#include "engine/core.h"

namespace game {

class SceneLink : public hunt::Component {
 public:
  std::string scene;

  void Load();
  static void reflect(hunt::TypeBuilder<SceneLink>& t) {
    t.field("scene", &SceneLink::scene).command("Load", &SceneLink::Load);
  }
};

}  // namespace game
