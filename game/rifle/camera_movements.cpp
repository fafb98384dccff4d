#include "game/rifle/camera_movements.h"

#include <string>

#include "game/common/scene_refs.h"

namespace game {

using hunt::Vec3;

namespace {

constexpr int kPointCount = 4;
constexpr float kSpeed = 1.3f;

std::string pointName(int index) { return "CamP" + std::to_string(index + 1); }

// The same words findNamed uses, so a point missing at start is reported once, not every frame again.
std::string pointRef(int index) { return "object named \"" + pointName(index) + "\""; }

}  // namespace

void CameraMovements::reflect(hunt::TypeBuilder<CameraMovements>& t) {
  t.field("CamPoints", &CameraMovements::CamPoints).field("speed", &CameraMovements::speed);
}

void CameraMovements::onStart() {
  CamPoints.assign(kPointCount, nullptr);
  for (int i = 0; i < kPointCount; ++i) CamPoints[static_cast<size_t>(i)] = findNamed(*this, pointName(i));
  speed = kSpeed;
}

void CameraMovements::onFrame() {
  const hunt::SceneObject* from = CamPoints.size() > 0 ? CamPoints[0].get() : nullptr;
  const hunt::SceneObject* to = CamPoints.size() > 1 ? CamPoints[1].get() : nullptr;
  if (!from) return reportMissing(pointRef(0));
  if (!to) return reportMissing(pointRef(1));
  const float factor = static_cast<float>(world().time().deltaTime) * speed;
  const Vec3 point = hunt::lerp(from->transform().position(), to->transform().position(), factor);
  hunt::Transform& t = transform();
  t.setPosition(point);
  // A point at the world origin gives no direction; the camera then keeps its facing.
  if (point.lengthSquared() > 1e-12f) t.setRotation(hunt::Quat::lookRotation(point));
}

}  // namespace game
