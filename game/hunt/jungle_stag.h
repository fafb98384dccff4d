#pragma once
// (being written)
#include "engine/core.h"
namespace game {
class JungleSTAG : public hunt::Component {};
}  // namespace game
