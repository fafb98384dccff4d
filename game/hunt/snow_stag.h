#pragma once
// (being written)
#include "engine/core.h"
namespace game {
class SnowStag : public hunt::Component {};
}  // namespace game
