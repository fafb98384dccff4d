#pragma once
// What a hit shows, beside what it does: on a body or head collider of an animal, before the hit zone
// that damages it (so it still sees the animal a killing hit removes). The animal's model flinches
// away from the shot, a puff bursts where the bullet struck, and the hit is marked for the HUD (a head
// shot apart). On the body collider it also watches the kill flag: when it goes up, the animal falls
// over instead of standing frozen until it goes.
//
// It changes nothing the hunt decides: no damage, no flag, no sound (the hit zones keep those).

#include <cstdint>
#include <string>

#include "engine/bullet_hit.h"
#include "engine/core.h"
#include "game/hunt/death_stag.h"

namespace game {

// The last hit the player's bullets made, for the HUD's hit marker.
struct HitMarks {
  double time = -1;  // unscaled seconds of the world's clock; -1 before the first hit
  bool head = false;
  int hits = 0;
};

class HitReaction : public hunt::HitReceiver {
  // What a frame reads comes first and side by side, so its check costs the component one line. The
  // flag needs no handle: nothing is destroyed without moving the tree version, and a new version
  // looks it up again.
  bool fell_ = false;
  std::uint64_t flagLookedUp_ = ~std::uint64_t{0};  // the world's tree version at the last lookup; none yet
  const DeathStag* flag_ = nullptr;                  // the kill flag on this object, as last looked up

 public:
  bool head = false;                  // a head collider: the HUD marks a head shot
  std::string puff = "HitPuff";       // template burst at the hit point; empty for none

  void onHit(const hunt::RaycastHit& hit, hunt::Bullet& bullet) override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<HitReaction>& t);

 private:
  const DeathStag* killFlag();

};

}  // namespace game
