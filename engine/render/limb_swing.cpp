#include "engine/render/limb_swing.h"

#include <algorithm>
#include <cmath>

namespace hunt {

void LimbSwing::onCreate() {
  restRotation_ = transform().localRotation();
  restPosition_ = transform().localPosition();
  lastRootPosition_ = root().transform().position();
}

// Walking up to the root for every limb in every frame cost more than the swing itself in a large
// herd; the root changes only when this object or an ancestor gets a new parent.
SceneObject& LimbSwing::root() {
  if (!root_ || rootHierarchy_ != transform().hierarchyVersion()) {
    root_ = &object().root();
    rootHierarchy_ = transform().hierarchyVersion();
  }
  return *root_;
}

void LimbSwing::onEngineFrame() {
  Vec3 now = root().transform().position();
  Vec3 moved = now - lastRootPosition_;
  lastRootPosition_ = now;
  // Ground distance only: a fall or a jump does not walk.
  float distance = std::sqrt(moved.x * moved.x + moved.z * moved.z);
  // A spawn or a teleport is not a step.
  if (distance > 5) distance = 0;
  if (stride > 0) cycles_ += distance / stride;
  float target = distance > 1e-4f ? 1.0f : 0.0f;
  amount_ += (target - amount_) * 0.2f;
  // A limb that has come to rest stays put without writing its transform, which would make every
  // shape cached below it look moved.
  if (target == 0 && amount_ < 1e-4f) {
    if (atRest_) return;
    amount_ = 0;
    atRest_ = true;
  } else {
    atRest_ = false;
  }

  constexpr double kTwoPi = 6.283185307179586;
  double t = kTwoPi * cycles_ + phase * kTwoPi / 360.0;
  float swing = static_cast<float>(std::sin(t)) * angle * amount_;
  float lift = static_cast<float>(std::fabs(std::sin(t))) * bob * amount_;
  // About the x axis alone: the same rotation as an Euler (swing, 0, 0), without composing three.
  transform().setLocalRotation(restRotation_ * Quat::angleAxis(swing, Vec3{1, 0, 0}));
  transform().setLocalPosition(restPosition_ + Vec3{0, lift, 0});
}

void LimbSwing::reflect(TypeBuilder<LimbSwing>& t) {
  t.field("angle", &LimbSwing::angle)
      .field("bob", &LimbSwing::bob)
      .field("stride", &LimbSwing::stride)
      .field("phase", &LimbSwing::phase);
}

}  // namespace hunt
