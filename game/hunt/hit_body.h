#pragma once
// The body hit zone, on the animal's main object beside its body collider: a hit raises the kill flag
// of the struck object and damages the animal's root.

#include "engine/bullet_hit.h"
#include "engine/core.h"

namespace game {

class Hit_Body : public hunt::HitReceiver {
 public:
  void onHit(const hunt::RaycastHit& hit, hunt::Bullet& bullet) override;
  static void reflect(hunt::TypeBuilder<Hit_Body>& t) { reflectReceiver(t); }
};

}  // namespace game
