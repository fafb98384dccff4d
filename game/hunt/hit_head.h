#pragma once
// The head hit zone, on a head collider inside the animal's hierarchy: triple damage to the animal's
// root, dead-body variant 2, and no kill flag.

#include "engine/bullet_hit.h"
#include "engine/core.h"

namespace game {

class Hit_Head : public hunt::HitReceiver {
 public:
  void onHit(const hunt::RaycastHit& hit, hunt::Bullet& bullet) override;
  static void reflect(hunt::TypeBuilder<Hit_Head>& t) { reflectReceiver(t); }
};

}  // namespace game
