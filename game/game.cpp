#include "game/game.h"

namespace game {

void registerGameComponents(hunt::Registry&) {}

}  // namespace game
