#pragma once
// The world's started components by frame hook, each list in the order the world took them in: a
// pass of the frame walks only the components whose type overrides its hook. In a hunt most
// components (meshes, colliders, hit zones) have nothing to do per frame; walking them anyway touched
// every one of them in every pass. A component joins at its start, as no hook is called before it:
// the variants an animal carries switched off (one per region, one of them on) never start, and no
// pass fetches them.

#include <array>
#include <vector>

#include "engine/core/component.h"

namespace hunt {

class HookLists {
 public:
  // Puts the component in the list of every hook its type overrides, in its place by the world's
  // order (the end, unless it started after components taken in later); in a world that nobody draws
  // (`drawn` false), not one whose hooks only show. Never during a pass: components start between
  // them.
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
