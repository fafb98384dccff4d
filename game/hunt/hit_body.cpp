/*
 * Turns a bullet's strike into a raised kill flag, damage to the root and a hit sound, then passes
 * the hit to the base receiver.
 */
#include "game/hunt/hit_body.h"

#include "engine/first_person.h"
#include "game/hunt/death_stag.h"

namespace game {

void Hit_Body::onHit(const hunt::RaycastHit& hit, hunt::Bullet& bullet) {
  // The collider's owner stands in when the hit names no object; with neither, the root is still
  // damaged.
  hunt::SceneObject* struck = hit.object ? hit.object : (hit.collider ? &hit.collider->object() : nullptr);
  if (struck)
    if (DeathStag* flag = struck->getComponent<DeathStag>()) flag->Death = true;
  if (hunt::SceneObject* root = RootObject.get())
    if (auto* receiver = root->getComponent<hunt::DamageReceiver>())
      receiver->applyDamage(bullet.damage, bullet.forward() * static_cast<float>(bullet.hitForce),
                            world().random().range(0, 2));
  playHitSound(hit.point);
  HitReceiver::onHit(hit, bullet);
}

}  // namespace game
