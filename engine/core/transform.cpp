/*
 * Works out world-space values by walking the parent chain on each read, and turns world-space
 * writes back into parent-local ones. A write to a watched transform passes through queueWrite
 * onto its world's PoseWatch list, once until tellMoved clears the flag. tellMoved then descends
 * from each listed object to the components linked as watchers. That descent relies on watchers_
 * covering the whole subtree and ownWatcherCount_ the object alone, so the two must change in
 * step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/pose_watch.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace hunt {

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->worldPose().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
  poseChanged();
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
  poseChanged();
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

WorldPose Transform::worldPose() const {
  const Transform* p = parent();
  if (!p) return {localPosition_, localRotation_, localScale_};
  const WorldPose up = p->worldPose();
  // Normalizing at each level, as rotation() does, keeps the two results identical.
  return {up.transformPoint(localPosition_), (up.rotation * localRotation_).normalized(), scale(up.scale, localScale_)};
}

Vec3 Transform::transformPoint(Vec3 local) const { return worldPose().transformPoint(local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const WorldPose pose = worldPose();
  Vec3 s = pose.scale;
  // Undoes the pose in reverse: position, rotation, then scale. With position (1,0,0), no rotation
  // and scale (2,2,0), world (5,4,3) gives (2,2,0): a flattened axis yields 0, not infinity.
  Vec3 v = pose.rotation.inverse() * (world - pose.position);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // Squared length, so targets nearer than about 1e-6 units count as the same place.
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, bool selfSpace) {
  Quat q = Quat::euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (selfSpace)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::translate(Vec3 delta, bool selfSpace) {
  setPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Transform::queueWrite() {
  // Without a world queued_ stays false, so a write made after joining one can still queue.
  if (World* w = owner_->world()) {
    queued_ = true;
    w->poseWatch().noteMoved(*this);
  }
}

void Transform::addWatchers(std::int32_t n) {
  // A negative n wraps as unsigned and still subtracts: 3 + 4294967295 is 2.
  watchers_ += static_cast<std::uint32_t>(n);
  addWatchersAbove(n);
}

// Leaves watchers_ alone; addWatchers must be called as well, or tellBelow's subtraction goes
// wrong.
void Transform::linkWatcher(Component& c) {
  c.nextPoseWatcher_ = ownWatchers_;
  ownWatchers_ = &c;
  ++ownWatcherCount_;
}

void Transform::unlinkWatcher(Component& c) {
  // Walks the links themselves, so removing the head needs no special case; a component not in the
  // list changes nothing.
  for (Component** at = &ownWatchers_; *at; at = &(*at)->nextPoseWatcher_)
    if (*at == &c) {
      *at = c.nextPoseWatcher_;
      c.nextPoseWatcher_ = nullptr;
      --ownWatcherCount_;
      return;
    }
}

void Transform::addWatchersAbove(std::int32_t n) {
  for (Transform* t = parent(); t; t = t->parent()) t->watchers_ += static_cast<std::uint32_t>(n);
}

// What an object's count holds beyond its own watchers is below it: the children are looked at only
// until that much was found (an animal's parts without a collider are not visited).
void PoseWatch::tellBelow(SceneObject& object) {
  const Transform& t = object.transform();
  // With 5 watchers of which 2 are its own, the children are searched until 3 are found.
  std::uint32_t below = t.watchers_ - t.ownWatcherCount_;
  for (SceneObject* child : object.children()) {
    if (below == 0) break;
    if (const std::uint32_t w = child->transform().watchers(); w != 0) {
      below -= std::min(w, below);
      tellBelow(*child);
    }
  }
  for (Component* c = t.ownWatchers_; c; c = c->nextPoseWatcher_) c->onPoseMoved();
}

// A herd's moves come as one long list of trees that are cold by now: each tree is fetched a few
// entries ahead (its object, then its children and watchers), so the misses overlap instead of
// following one another.
void PoseWatch::tellMoved() {
  constexpr size_t kObjectsAhead = 8, kPartsAhead = 4;
  const size_t count = moved_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kObjectsAhead < count) {
      const Transform* ahead = moved_[i + kObjectsAhead];
      __builtin_prefetch(ahead);
      __builtin_prefetch(&ahead->object().children());
    }
    // Reads the child list's header, which the fetch eight entries ahead has already asked for.
    if (i + kPartsAhead < count) {
      const Transform* ahead = moved_[i + kPartsAhead];
      const auto& children = ahead->object().children();
      if (!children.empty()) __builtin_prefetch(children.data());
      if (ahead->ownWatchers_) __builtin_prefetch(ahead->ownWatchers_);
    }
    Transform* t = moved_[i];
    t->queued_ = false;
    tellBelow(t->object());
  }
  moved_.clear();
}

// A queued ancestor moves t too, so one hit is enough, and the whole list is then told.
void PoseWatch::tellMovedAbove(const Transform& t) {
  if (moved_.empty()) return;
  for (const Transform* p = &t; p; p = p->parent())
    if (p->queued_) return tellMoved();
}

// Must run while the dead objects still exist, since it reads them through raw pointers;
// World::reap calls it before freeing them.
void PoseWatch::dropDead() {
  std::erase_if(moved_, [](const Transform* t) { return !t->object().alive(); });
}

void Transform::hierarchyChanged() {
  ++hierarchyVersion_;
  for (SceneObject* child : owner_->children()) child->transform().hierarchyChanged();
}

}  // namespace hunt
