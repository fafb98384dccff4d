#pragma once
// The first-person package's damage receiver: health, and the dead body that replaces its object when
// the health is used up.

#include <string>
#include <vector>

#include "engine/core.h"

namespace hunt {

class DamageReceiver : public Component {
 public:
  // How long a dead body stays in the scene.
  static constexpr double kDeadBodySeconds = 5;

  int health = 100;
  // Template names of the dead bodies, chosen by the variant index of the killing hit.
  std::vector<std::string> deadBodies;
  // The impact velocity of the last damage taken.
  Vec3 impactVelocity;

  // Ignored once health is below 1. The hit that brings health to 0 or below puts the dead body of
  // variantIndex where this object stands, to be removed 5 s later, and destroys this object at once.
  // An index outside deadBodies leaves everything in place; a missing template (said once on the
  // diagnostic channel) still destroys this object, so a kill always counts.
  void applyDamage(int amount, Vec3 impactVelocity, int variantIndex);

  static void reflect(TypeBuilder<DamageReceiver>& t);

 private:
  void die(int variantIndex);
};

void registerFirstPersonComponents(Registry& registry);
// The package keeps no system of its own.
void installFirstPerson(World& world);

}  // namespace hunt
