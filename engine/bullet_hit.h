#pragma once
// (being written)
#include "engine/core.h"
namespace hunt {
void registerBulletHitComponents(Registry& registry);
void installBulletHit(World& world);
}  // namespace hunt
