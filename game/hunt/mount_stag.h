#pragma once
// (being written)
#include "engine/core.h"
namespace game {
class MountSTAG : public hunt::Component {};
}  // namespace game
