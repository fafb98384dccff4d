#include "game/hunt/hit_head.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/first_person.h"

namespace game {

namespace {

// Three times the bullet's damage, held within int so damage from data cannot wrap.
int tripled(int damage) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{damage} * 3, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

void Hit_Head::onHit(const hunt::RaycastHit& hit, hunt::Bullet& bullet) {
  if (hunt::SceneObject* root = RootObject.get())
    if (auto* receiver = root->getComponent<hunt::DamageReceiver>())
      receiver->applyDamage(tripled(bullet.damage), bullet.forward() * static_cast<float>(bullet.hitForce), 2);
  playHitSound(hit.point);
  HitReceiver::onHit(hit, bullet);
}

}  // namespace game
