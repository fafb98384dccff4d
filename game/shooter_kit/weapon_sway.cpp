/*
 * Tilts the weapon by the camera's turning rate. onStart stores the rest pose and the first camera
 * angles, so that the first onAfterFrame has something to compare with and sees no false jump.
 * Each frame then covers only part of the way to the tilted target, which gives the lag.
 */
#include "game/shooter_kit/weapon_sway.h"

#include <cmath>

namespace game {

using hunt::Quat;
using hunt::Vec3;

namespace {

// One degree for each 20 degrees a second, rounded towards minus infinity: a rate of 50 gives 2,
// one of -50 gives -3.
float tilt(float rate, float limit) { return hunt::clamp(std::floor(rate / 20), -limit, limit); }

}  // namespace

void weaponSway::reflect(hunt::TypeBuilder<weaponSway>& t) {
  t.field("myCamera", &weaponSway::myCamera)
      .field("maxrotate", &weaponSway::maxrotate)
      .field("doaim", &weaponSway::doaim)
      .field("smooth", &weaponSway::smooth)
      .field("speed", &weaponSway::speed)
      .field("Ytilt", &weaponSway::Ytilt)
      .field("Xtilt", &weaponSway::Xtilt);
}

void weaponSway::onStart() {
  originalLocalRot = transform().localEulerAngles();
  if (hunt::SceneObject* camera = myCamera.get())
    prevRotation = camera->transform().eulerAngles();
  else
    reportMissing("myCamera");
}

void weaponSway::onAfterFrame() {
  hunt::SceneObject* camera = myCamera.get();
  if (!camera) return reportMissing("myCamera");
  const float dt = static_cast<float>(world().time().deltaTime);
  // A paused frame has no turning rate; dividing by its zero length would poison the pose.
  if (!(dt > 0)) return;
  clamp = doaim ? maxrotate / 6 : maxrotate;
  const Vec3 now = camera->transform().eulerAngles();
  const Vec3 d = (now - prevRotation) / dt;
  prevRotation = now;
  Ytilt = tilt(d.y, clamp);
  Xtilt = tilt(d.x, clamp);
  const Quat target = Quat::euler(originalLocalRot.x - Xtilt, originalLocalRot.y - Ytilt, originalLocalRot.z);
  // At the default settings a frame of 0.02 s covers 0.3 * 0.02 * 2 = 0.012 of the remaining way.
  transform().setLocalRotation(hunt::lerp(transform().localRotation(), target, smooth * dt * speed));
}

}  // namespace game
