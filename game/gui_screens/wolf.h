#pragma once
// The wolf of the wolf hunt ("Wolf_Walk"). It wanders about where it was spawned at a walk; once the
// player (tagged "Player") comes within senseRange it turns on them and runs at them, and within
// biteRange it bites every biteInterval seconds, sending "Damage" to the player. The kit's rays reach
// its "Damage"; when its health is used up it plays "Death", its colliders go off and it is removed
// deathTime seconds later, so the result screen's wolf count drops. Everything runs on scaled time:
// a paused hunt holds the wolves.

#include <string>

#include "engine/core.h"

namespace game {

class Wolf : public hunt::Component {
 public:
  float walkSpeed = 1.2f;    // units per second while wandering
  float runSpeed = 4;        // while chasing
  float senseRange = 30;     // the player this near is chased
  float biteRange = 1.8f;    // and this near is bitten
  float biteDamage = 10;
  float biteInterval = 1.2f; // seconds between bites
  float health = 100;
  float wanderRadius = 8;    // around the spawn point
  float deathTime = 2.5f;    // seconds from the killing shot until the body is gone
  std::string walkClip = "Walk", runClip = "Run", biteClip = "Bite", deathClip = "Death";

  bool dead() const { return dead_; }
  void Damage(float damage);

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<Wolf>& t);

 private:
  void wander(float dt);
  void chase(hunt::SceneObject& player, float distance, float dt);
  void stepTowards(hunt::Vec3 point, float speed, float dt);
  void pickWanderTarget();
  void playClip(const std::string& clip);
  void die();

  hunt::Vec3 home_;
  hunt::Vec3 wanderTarget_;
  double nextThink_ = 0;
  double nextBite_ = 0;
  bool dead_ = false;
};

}  // namespace game
