#pragma once
// The kit's bullets are rays. On the message "fire" the firer casts `projectilecount` rays from its
// position along its forward, each with its own random spread; a ray that hits pushes the rigid body
// it struck, sends "Damage" upwards from the object it hit (no receiver required) and leaves the
// impact effect of that object's tag as its child.
//
// shell: an ejected casing that clinks on every collision while its sound is not already playing and
// removes itself after waitTime seconds.

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/core.h"
#include "engine/bullet_hit.h"
#include "engine/physics.h"

namespace game {

class raycastfire : public hunt::Component {
 public:
  float force = 500;
  float damage = 50;
  float range = 100;
  hunt::LayerMask mask = hunt::kAllLayers;
  int projectilecount = 1;
  float inaccuracy = 0.1f;
  // Template names of the impact effects, by the tag of what a ray hits.
  std::string impactnormal, impactconcrete, impactmetal, impactwood, impactwater, impactglass, impactblood;

  void fire();
  // The impact template for a tag: nullptr for a tag outside the table.
  const std::string* impactFor(const std::string& tag) const;

  static void reflect(hunt::TypeBuilder<raycastfire>& t);

 private:
  void fireOne();
  void leaveImpact(const hunt::RaycastHit& hit, hunt::SceneObject& on, const std::string& templ);
};

class shell : public hunt::Component {
 public:
  float waitTime = 2;
  hunt::Ref<hunt::AudioSource> myAudioSource;
  std::vector<hunt::AudioClip> shellsounds;

  void onStart() override;
  void onCollision(const hunt::Collision&) override;
  static void reflect(hunt::TypeBuilder<shell>& t);
};

}  // namespace game
