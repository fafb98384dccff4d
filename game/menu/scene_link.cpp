#include "game/menu/scene_link.h"

namespace game {

// A name that is not in the build is said by the world and changes nothing.
void SceneLink::Load() { world().loadScene(scene); }

}  // namespace game
