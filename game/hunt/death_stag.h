#pragma once
// (being written)
#include "engine/core.h"
namespace game {
class DeathStag : public hunt::Component {};
}  // namespace game
