#pragma once
// Which watched transforms were written since their watcher last looked: the dirty list that lets a
// cache of world-space data (the colliders' shapes) be checked only where something moved, instead
// of comparing every cache with its transform chain on every use.
//
// A transform is watched while some cache at or below it counts on its pose (Transform::watchers()).
// Its first write after the list was last told puts it on the list, once; whoever needs the caches
// fresh tells the list before reading one (Component::onPoseMoved).
//
// A reader of one cache asks only about its own chain (tellMovedAbove): while a herd walks, each
// animal's move would otherwise make the next animal's ground query walk that animal's tree, one
// cold walk at a time. The list then fills and is told in one go by the next walk over many caches
// (the physics step, a ray), which fetches the trees ahead of telling them.

#include <vector>

#include "engine/core/transform.h"

namespace hunt {

class PoseWatch {
 public:
  bool empty() const { return moved_.empty(); }
  // Calls onPoseMoved on every watching component at or below each watched transform written since
  // the last time, and empties the list. Only the branches that hold a watcher are walked.
  void tellMoved();
  // tellMoved() only when `t` or one of its ancestors is on the list: the caches that count on `t`'s
  // pose are fresh otherwise, whatever else moved.
  void tellMovedAbove(const Transform& t);
  // Lets go of the transforms of destroyed objects, before the world frees them.
  void dropDead();

 private:
  friend class Transform;
  void noteMoved(Transform& t) { moved_.push_back(&t); }
  static void tellBelow(SceneObject& object);

  std::vector<Transform*> moved_;
};

}  // namespace hunt
