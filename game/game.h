#pragma once
// The game's component types, registered with the engine so scenes, buttons and scripts can name them.

#include "engine/core.h"

namespace game {

void registerGameComponents(hunt::Registry& registry);

}  // namespace game
