#include "engine/core/hook_lists.h"

#include <algorithm>
#include <cstdint>

namespace hunt {

namespace {

// How far ahead of the component before it one may start and still be fetched ahead by the processor
// itself: a few lines, as consecutive blocks of one size in the world's pool lie.
constexpr std::uintptr_t kNearBytes = 256;

bool inList(const Component& c, int hook) { return c.frameHooks() & frameHookBit(static_cast<FrameHook>(hook)); }

}  // namespace

// Whether the step from `from` (nullptr: the list's start) to `to` leaves what the processor fetches
// ahead by itself.
size_t HookLists::jumps(const Component* from, const Component* to) {
  if (!from || (to->frameHooks_ & kHooksReadPose)) return 1;  // a pose reader's transform lies elsewhere
  const auto a = reinterpret_cast<std::uintptr_t>(from), b = reinterpret_cast<std::uintptr_t>(to);
  return b > a && b - a <= kNearBytes ? 0 : 1;
}

void HookLists::add(Component& component, bool drawn) {
  if (!drawn && (component.frameHooks() & kHooksOnlyShow)) return;
  const std::uint64_t serial = component.hookSerial_;
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (!inList(component, h)) continue;
    component.listed_ = true;
    List& list = lists_[h];
    if (!component.receivesHooks_) ++list.off;
    std::vector<Component*>& entries = list.entries;
    auto at = entries.end();
    if (!entries.empty() && entries.back()->hookSerial_ > serial)
      at = std::upper_bound(entries.begin(), entries.end(), serial,
                            [](std::uint64_t s, const Component* c) { return s < c->hookSerial_; });
    // The steps into and out of its place change; the others stay as they were.
    const Component* before = at == entries.begin() ? nullptr : *(at - 1);
    const Component* after = at == entries.end() ? nullptr : *at;
    if (after) list.scattered -= jumps(before, after);
    list.scattered += jumps(before, &component) + (after ? jumps(&component, after) : 0);
    entries.insert(at, &component);
    decideFetch(list);
  }
}

void HookLists::sweep() {
  for (List& list : lists_) {
    // Every dead entry was counted off when it died; the steps change only around the dead.
    std::vector<Component*>& entries = list.entries;
    const auto firstDead = std::find_if(entries.begin(), entries.end(), [](const Component* c) { return !c->alive(); });
    if (firstDead == entries.end()) continue;
    size_t kept = static_cast<size_t>(firstDead - entries.begin());
    const Component* before = kept ? entries[kept - 1] : nullptr;  // the entry before this one, kept or not
    const Component* keptBefore = before;
    bool gap = false;
    for (auto it = firstDead; it != entries.end(); ++it) {
      Component* c = *it;
      if (!c->alive()) {
        c->listed_ = false;
        --list.off;
        list.scattered -= jumps(before, c);
        before = c;
        gap = true;
        continue;
      }
      if (gap) list.scattered += jumps(keptBefore, c) - jumps(before, c);
      gap = false;
      entries[kept++] = c;
      before = keptBefore = c;
    }
    entries.resize(kept);
    decideFetch(list);
  }
}

void HookLists::clear() {
  for (List& list : lists_) {
    for (Component* c : list.entries) c->listed_ = false;
    list = List{};
  }
  stoodIn_.clear();
  walking_ = -1;
}

size_t HookLists::find(const List& list, const Component& component) const {
  // A stand-in keeps the place of the component it stands for.
  auto serialAt = [&](size_t i) {
    const Component* c = list.entries[i];
    if (c == &idle_)
      for (const auto& [at, who] : stoodIn_)
        if (at == i) c = who;
    return c->hookSerial_;
  };
  size_t lo = 0, hi = list.entries.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (serialAt(mid) < component.hookSerial_)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < list.entries.size() && list.entries[lo] == &component ? lo : list.entries.size();
}

void HookLists::flagChanged(Component& component) {
  const bool on = component.receivesHooks_;
  for (int h = 0; h < kFrameHookCount; ++h)
    if (inList(component, h)) on ? --lists_[h].off : ++lists_[h].off;
  if (walking_ < 0 || !inList(component, walking_)) return;
  List& list = lists_[walking_];
  if (on) {
    // Switched on again before the pass ends: it takes its place back, and gets its call if its turn
    // is still to come, as a pass that reads flags would give it.
    auto back = std::find_if(stoodIn_.begin(), stoodIn_.end(), [&](const auto& s) { return s.second == &component; });
    if (back == stoodIn_.end()) return;
    list.entries[back->first] = &component;
    stoodIn_.erase(back);
    return;
  }
  const size_t at = find(list, component);
  if (at == list.entries.size()) return;
  list.entries[at] = &idle_;
  stoodIn_.emplace_back(at, &component);
}

void HookLists::putBack(List& list) {
  for (const auto& [at, who] : stoodIn_) list.entries[at] = who;
  stoodIn_.clear();
}

}  // namespace hunt
