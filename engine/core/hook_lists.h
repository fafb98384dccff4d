#pragma once
// The world's components by frame hook, each list in creation order: a pass of the frame walks only
// the components whose type overrides its hook. In a hunt most components (meshes, colliders, hit
// zones) have nothing to do per frame; walking them anyway touched every one of them in every pass.

#include <array>
#include <vector>

#include "engine/core/component.h"

namespace hunt {

class HookLists {
 public:
  // Appends the component to the list of every hook its type overrides; in a world that nobody draws
  // (`drawn` false), not one whose hooks only show.
  void add(Component& component, bool drawn);
  // Drops the components that died, keeping the order of the others.
  void sweep();
  void clear();

  // The components called in `hook`'s pass, live or not; a pass stops at the size it began with, so
  // components added meanwhile wait for the next.
  const std::vector<Component*>& of(FrameHook hook) const { return lists_[static_cast<int>(hook)]; }

 private:
  std::array<std::vector<Component*>, kFrameHookCount> lists_;
};

}  // namespace hunt
