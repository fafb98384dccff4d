#include "engine/bullet_hit.h"
namespace hunt {
void registerBulletHitComponents(Registry&) {}
void installBulletHit(World&) {}
}  // namespace hunt
