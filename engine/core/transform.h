#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world-space views.
// World values are derived from the parent chain on every read, so nothing can go stale. Caches of
// world-space data kept elsewhere (collider shapes) watch the transforms they count on: a write to a
// watched transform puts it on its world's PoseWatch list (engine/core/pose_watch.h), once until the
// cache's owner takes the list.

#include <cstdint>

#include "engine/math.h"

namespace hunt {

class Component;
class PoseWatch;
class SceneObject;

// A transform's world position, rotation and scale, worked out in one walk up the chain: the same
// values, bit for bit, as position(), rotation() and lossyScale(), for code that needs several.
struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  Vec3 transformPoint(Vec3 local) const { return position + rotation * hunt::scale(scale, local); }
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    poseChanged();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat r) {
    localRotation_ = r.normalized();
    poseChanged();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    poseChanged();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) {
    localRotation_ = Quat::euler(deg);
    poseChanged();
  }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat r);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  // Product of the scales up the chain, per axis (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;
  WorldPose worldPose() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  // Turns so that forward points at the target; a target at the object's own position changes nothing.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
  void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }
  // Orbits about the axis through `point` by `degrees`, turning the object with it.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Turns by Euler angles about the object's own axes (selfSpace) or the world axes.
  void rotate(Vec3 eulerDegrees, bool selfSpace = true);
  // Moves by `delta` along the object's own axes (selfSpace) or the world axes.
  void translate(Vec3 delta, bool selfSpace = true);

  SceneObject& object() const { return *owner_; }
  Transform* parent() const { return parent_; }

  // Rises with every write to this transform's own values. The world pose is unchanged while this and
  // the counts of every ancestor are (and the ancestors are the same); only ever compared with an
  // earlier value of itself.
  std::uint64_t localVersion() const { return localVersion_; }
  // How many caches at or below this transform count on its pose. A cache adds itself (+1) on its
  // own transform when it starts watching and takes itself off (-1) when it stops; the count moves
  // up the chain, and with the object when it gets a new parent.
  std::uint32_t watchers() const { return watchers_; }
  void addWatchers(std::int32_t n);
  // The components on this object that watch (Component::watchPose keeps the list), so telling them
  // of a move reads those and not every component the object carries.
  void linkWatcher(Component& c);
  void unlinkWatcher(Component& c);
  // Rises whenever this object or an ancestor gets a new parent (rare, so it is pushed down at once).
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class PoseWatch;
  friend class SceneObject;

  // Every write ends here.
  void poseChanged() {
    ++localVersion_;
    if (watchers_ != 0 && !queued_) queueWrite();
  }
  void queueWrite();
  // n more (or fewer) watchers from a descendant, on every ancestor.
  void addWatchersAbove(std::int32_t n);
  // Called by SceneObject::setParent for the re-parented object.
  void hierarchyChanged();

  // What walks up the chain and the pose watch read, in the first 64 bytes (one cache line where
  // its object puts it): a herd's frame reads many transforms once each, so each costs one line.
  Transform* parent_ = nullptr;  // the parent object's transform, kept by SceneObject::setParent
  Vec3 localPosition_{};
  std::uint32_t watchers_ = 0;
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  bool queued_ = false;  // on the world's PoseWatch list
  std::uint64_t hierarchyVersion_ = 0;

  SceneObject* owner_;
  std::uint64_t localVersion_ = 0;
  Component* ownWatchers_ = nullptr;  // linked through Component::nextPoseWatcher_
  // How many of watchers_ are on this object's own components: the rest is below, so telling a
  // tree stops looking at children once it has found them all.
  std::uint32_t ownWatcherCount_ = 0;
};

}  // namespace hunt
