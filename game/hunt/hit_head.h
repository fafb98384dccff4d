#pragma once
// (being written)
#include "engine/core.h"
namespace game {
class Hit_Head : public hunt::Component {};
}  // namespace game
