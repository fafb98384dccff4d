#include "game/rifle/camera_follow.h"

#include "game/common/scene_refs.h"

namespace game {

using hunt::Vec3;

namespace {

// Keeps the rotation when the blended forward vanishes (the two viewpoints face opposite ways).
void faceAlong(hunt::Transform& t, Vec3 forward) {
  if (forward.lengthSquared() > 1e-12f) t.setRotation(hunt::Quat::lookRotation(forward));
}

}  // namespace

void CameraFollow::reflect(hunt::TypeBuilder<CameraFollow>& t) {
  t.field("Smooth", &CameraFollow::Smooth)
      .field("aim", &CameraFollow::aim)
      .field("StandartPos", &CameraFollow::StandartPos)
      .field("LookAtPos", &CameraFollow::LookAtPos);
}

void CameraFollow::onStart() {
  StandartPos = findNamed(*this, "Cam");
  if (hunt::SceneObject* look = world().findByNameIncludingInactive("Look")) LookAtPos = look;
}

void CameraFollow::onAfterFrame() {
  if (world().input().getButtonDown("Fire3")) aim = !aim;
  if (const hunt::SceneObject* placement = resolve(*this, aim ? LookAtPos : StandartPos)) glideTo(*placement);
}

void CameraFollow::glideTo(const hunt::SceneObject& target) {
  hunt::Transform& t = transform();
  const float factor = static_cast<float>(world().time().deltaTime) * Smooth;
  const Vec3 position = target.transform().position();
  const Vec3 forward = target.transform().forward();
  // A full step lands exactly, without the rounding of a blend.
  t.setPosition(factor >= 1 ? position : hunt::lerp(t.position(), position, factor));
  faceAlong(t, factor >= 1 ? forward : hunt::lerp(t.forward(), forward, factor));
}

}  // namespace game
