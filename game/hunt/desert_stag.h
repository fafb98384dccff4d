#pragma once
// (being written)
#include "engine/core.h"
namespace game {
class DesertStag : public hunt::Component {};
}  // namespace game
