#pragma once
// Which watched transforms were written since their watcher last looked: the dirty list that lets a
// cache of world-space data (the colliders' shapes) be checked only where something moved, instead
// of comparing every cache with its transform chain on every use.
//
// A transform is watched while some cache at or below it counts on its pose (Transform::watchers()).
// Its first write after the watcher looked puts it on the list, once; the watcher takes the list.

#include <vector>

#include "engine/core/transform.h"

namespace hunt {

class PoseWatch {
 public:
  bool empty() const { return moved_.empty(); }
  // Each watched transform written since the last take, once, in the order of their first writes;
  // the list is empty afterwards.
  template <class Visit>
  void take(Visit&& visit) {
    for (size_t i = 0; i < moved_.size(); ++i) {
      Transform* t = moved_[i];
      t->queued_ = false;
      visit(*t);
    }
    moved_.clear();
  }
  // Lets go of the transforms of destroyed objects, before the world frees them.
  void dropDead();

 private:
  friend class Transform;
  void noteMoved(Transform& t) { moved_.push_back(&t); }

  std::vector<Transform*> moved_;
};

}  // namespace hunt
