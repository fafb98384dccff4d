#include "engine/first_person.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hunt {

namespace {

// Tripled or huge damage from data must not wrap health round to a large positive value.
int subtractClamped(int health, int amount) {
  std::int64_t left = std::int64_t{health} - amount;
  return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

void DamageReceiver::applyDamage(int amount, Vec3 velocity, int variantIndex) {
  if (health < 1) return;
  health = subtractClamped(health, amount);
  impactVelocity = velocity;
  if (health <= 0) die(variantIndex);
}

void DamageReceiver::die(int variantIndex) {
  if (variantIndex < 0 || variantIndex >= static_cast<int>(deadBodies.size())) return;
  if (SceneObject* body = world().instantiate(deadBodies[variantIndex], transform().position(),
                                              transform().rotation()))
    world().destroy(*body, kDeadBodySeconds);
  world().destroyNow(object());
}

void DamageReceiver::reflect(TypeBuilder<DamageReceiver>& t) {
  t.field("health", &DamageReceiver::health)
      .field("deadBodies", &DamageReceiver::deadBodies)
      .field("impactVelocity", &DamageReceiver::impactVelocity);
}

void registerFirstPersonComponents(Registry& registry) { registry.add<DamageReceiver>("DamageReceiver"); }

void installFirstPerson(World&) {}

}  // namespace hunt
