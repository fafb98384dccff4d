#pragma once
// Makes the weapon model lag behind fast camera turns: the faster the camera turns, the more the
// weapon tilts against the turn (whole degrees, rounded down, up to `maxrotate`, a sixth of it while
// aiming), easing back to its rest pose when the camera stops.

#include "engine/core.h"

namespace game {

class weaponSway : public hunt::Component {
 public:
  hunt::Ref<hunt::SceneObject> myCamera;
  float maxrotate = 15;
  bool doaim = false;
  float smooth = 0.3f;
  float speed = 2;
  float Ytilt = 0;
  float Xtilt = 0;

  void onStart() override;
  void onAfterFrame() override;
  static void reflect(hunt::TypeBuilder<weaponSway>& t);

 private:
  hunt::Vec3 originalLocalRot;
  hunt::Vec3 prevRotation;
  float clamp = 0;
};

}  // namespace game
