#include "engine/core/hook_lists.h"

#include <algorithm>

namespace hunt {

void HookLists::add(Component& component, bool drawn) {
  if (!drawn && (component.frameHooks() & kHooksOnlyShow)) return;
  for (int h = 0; h < kFrameHookCount; ++h)
    if (component.frameHooks() & frameHookBit(static_cast<FrameHook>(h))) lists_[h].push_back(&component);
}

void HookLists::sweep() {
  for (auto& list : lists_) std::erase_if(list, [](Component* c) { return !c->alive(); });
}

void HookLists::clear() {
  for (auto& list : lists_) list.clear();
}

}  // namespace hunt
