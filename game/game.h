#pragma once
// The game's component types, registered with the engine so scenes, buttons and scripts can name them,
// and what every world of the game is set up with (the bullet sounds follow the sound switch).

#include "engine/core.h"

namespace game {

void registerGameComponents(hunt::Registry& registry);

}  // namespace game
