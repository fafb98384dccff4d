/*
 * Three components move their object's local transform over time, working out each pose from
 * stored start values instead of the previous frame's pose, so errors do not build up. Flinch
 * waits for play and eases back to the pose it had at creation. FallOver runs once and stays in
 * its end pose. Burst starts by itself and ends by destroying its object. Durations are floored at
 * a millisecond where they divide, so a zero cannot divide by zero.
 */
#include "engine/render/pose_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"

namespace hunt {

namespace {

// A bump that rises fast and eases back: 0 at 0, 1 near a fifth of the way, 0 at 1.
float jerk(float t) {
  if (t <= 0 || t >= 1) return 0;
  constexpr float kPeak = 0.2f;
  // A quarter sine up to the peak, then a squared fall: t = 0.6 is halfway back and gives 0.25.
  // Both halves meet at 1.
  if (t < kPeak) return std::sin(t / kPeak * 1.5707963f);
  float back = (t - kPeak) / (1 - kPeak);
  return (1 - back) * (1 - back);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Flinch

void Flinch::onCreate() {
  restRotation_ = transform().localRotation();
  restPosition_ = transform().localPosition();
}

void Flinch::play(Vec3 worldDirection) {
  Vec3 flat{worldDirection.x, 0, worldDirection.z};
  // A hit from straight above or below has no level direction, and normalizing it would fail, so
  // +z stands in.
  if (flat.length() < 1e-4f) flat = {0, 0, 1};
  // Into the parent's space, where the local pose lives.
  SceneObject* parent = object().parent();
  Quat toLocal = parent ? parent->transform().rotation().inverse() : Quat{};
  away_ = (toLocal * flat).normalized();
  axis_ = cross(Vec3{0, 1, 0}, away_).normalized();
  left_ = duration;
}

void Flinch::onEngineFrame() {
  // Once the time is used up the transform is left alone, so another motion can own it.
  if (left_ <= 0) return;
  left_ = std::max(0.0f, left_ - static_cast<float>(world().time().deltaTime));
  // With duration 0.35 and 0.28 left, progress is 0.2 and k is 1: the full 10 degrees and 0.12
  // units. The last frame has progress 1 and k 0, which puts the rest pose back exactly.
  float k = jerk(1 - left_ / std::max(duration, 1e-3f));
  transform().setLocalRotation(Quat::angleAxis(angle * k, axis_) * restRotation_);
  transform().setLocalPosition(restPosition_ + away_ * (push * k));
}

void Flinch::reflect(TypeBuilder<Flinch>& t) {
  t.field("angle", &Flinch::angle).field("push", &Flinch::push).field("duration", &Flinch::duration);
}

// ------------------------------------------------------------------------------------------------
// FallOver

void FallOver::onStart() {
  if (playOnStart) play();
}

void FallOver::play() {
  // One fall per component: nothing clears done_, so later calls are ignored.
  if (playing_ || done_) return;
  playing_ = true;
  time_ = 0;
  pose(0);
}

void FallOver::pose(float t) {
  // Gravity's ease: the body tips slowly, then drops; a small bounce settles it.
  float k = t * t;
  if (t >= 1) k = 1;
  // Holds the rotation back by up to 0.04 near the end, while the position keeps to k. It is zero
  // at 0.85 and at 1, so the motion has no jump.
  float settle = t > 0.85f && t < 1 ? 0.04f * std::sin((t - 0.85f) / 0.15f * 3.1415927f) : 0.0f;
  Quat from = Quat::euler(fromRotation), to = Quat::euler(toRotation);
  transform().setLocalRotation(slerp(from, to, std::min(1.0f, k - settle)));
  transform().setLocalPosition(fromPosition + (toPosition - fromPosition) * k);
}

void FallOver::onEngineFrame() {
  if (!playing_) return;
  time_ += static_cast<float>(world().time().deltaTime);
  float t = std::min(1.0f, time_ / std::max(duration, 1e-3f));
  pose(t);
  if (t >= 1) {
    playing_ = false;
    done_ = true;
  }
}

void FallOver::reflect(TypeBuilder<FallOver>& t) {
  t.field("fromRotation", &FallOver::fromRotation)
      .field("fromPosition", &FallOver::fromPosition)
      .field("toRotation", &FallOver::toRotation)
      .field("toPosition", &FallOver::toPosition)
      .field("duration", &FallOver::duration)
      .field("playOnStart", &FallOver::playOnStart);
}

// ------------------------------------------------------------------------------------------------
// Burst

namespace {

// Every live mesh of the tree, the object before its children: a puff is made and faded every frame of
// its life, so the walk allocates nothing.
template <class F>
void forEachMesh(const SceneObject& o, F&& visit) {
  for (const auto& c : o.components())
    if (c->alive() && c->is<MeshRenderer>()) visit(*kindCast<MeshRenderer>(c.get()));
  for (const SceneObject* child : o.children()) forEachMesh(*child, visit);
}

}  // namespace

void Burst::onCreate() {
  startScale_ = transform().localScale();
  size_t meshes = 0;
  forEachMesh(object(), [&meshes](MeshRenderer&) { ++meshes; });
  colours_.reserve(meshes);
  // Stored in walk order, which the fade relies on to pair colours with meshes: the set of live
  // meshes must stay as it was here.
  forEachMesh(object(), [this](MeshRenderer& m) { colours_.push_back(m.color); });
}

void Burst::onEngineFrame() {
  time_ += static_cast<float>(world().time().deltaTime);
  float t = std::min(1.0f, time_ / std::max(duration, 1e-3f));
  // Grows quickly at first, then slows: with growTo 3, half the time already gives 2.5 times the
  // scale.
  float grow = 1 + (growTo - 1) * (1 - (1 - t) * (1 - t));
  transform().setLocalScale(startScale_ * grow);
  size_t i = 0;
  forEachMesh(object(), [&](MeshRenderer& m) {
    if (i == colours_.size()) return;
    // Starts from the stored colour each frame, since fading the current one would compound the
    // factor.
    m.color = colours_[i++];
    m.color.a *= 1 - t;
  });
  if (t >= 1) world().destroy(object());
}

void Burst::reflect(TypeBuilder<Burst>& t) { t.field("growTo", &Burst::growTo).field("duration", &Burst::duration); }

}  // namespace hunt
