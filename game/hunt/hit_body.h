#pragma once
// (being written)
#include "engine/core.h"
namespace game {
class Hit_Body : public hunt::Component {};
}  // namespace game
