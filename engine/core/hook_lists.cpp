#include "engine/core/hook_lists.h"

#include <algorithm>
#include <cstdint>

namespace hunt {

void HookLists::add(Component& component, bool drawn) {
  if (!drawn && (component.frameHooks() & kHooksOnlyShow)) return;
  const std::uint64_t serial = component.hookSerial_;
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (!(component.frameHooks() & frameHookBit(static_cast<FrameHook>(h)))) continue;
    std::vector<Component*>& list = lists_[h];
    if (list.empty() || list.back()->hookSerial_ < serial) {
      list.push_back(&component);
      continue;
    }
    auto at = std::upper_bound(list.begin(), list.end(), serial,
                               [](std::uint64_t s, const Component* c) { return s < c->hookSerial_; });
    list.insert(at, &component);
  }
}

void HookLists::sweep() {
  for (auto& list : lists_) std::erase_if(list, [](Component* c) { return !c->alive(); });
}

void HookLists::clear() {
  for (auto& list : lists_) list.clear();
}

}  // namespace hunt
