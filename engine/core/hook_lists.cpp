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

bool HookLists::nearAfter(const Component* before, const Component* c) {
  if (c->frameHooks_ & kHooksReadPose) return false;  // its object's transform lies elsewhere
  const auto from = reinterpret_cast<std::uintptr_t>(before), to = reinterpret_cast<std::uintptr_t>(c);
  return to > from && to - from <= kNearBytes;
}

void HookLists::countScatter(List& list) {
  list.scattered = 0;
  for (size_t i = 0; i < list.entries.size(); ++i)
    if (i == 0 || !nearAfter(list.entries[i - 1], list.entries[i])) ++list.scattered;
  list.scatterKnown = true;
}

void HookLists::add(Component& component, bool drawn) {
  if (!drawn && (component.frameHooks() & kHooksOnlyShow)) return;
  const std::uint64_t serial = component.hookSerial_;
  for (int h = 0; h < kFrameHookCount; ++h) {
    if (!inList(component, h)) continue;
    component.listed_ = true;
    List& list = lists_[h];
    if (!component.receivesHooks_) ++list.off;
    if (list.entries.empty() || list.entries.back()->hookSerial_ < serial) {
      if (list.entries.empty() || !nearAfter(list.entries.back(), &component)) ++list.scattered;
      list.entries.push_back(&component);
      continue;
    }
    auto at = std::upper_bound(list.entries.begin(), list.entries.end(), serial,
                               [](std::uint64_t s, const Component* c) { return s < c->hookSerial_; });
    list.entries.insert(at, &component);
    list.scatterKnown = false;
  }
}

void HookLists::sweep() {
  for (List& list : lists_) {
    std::erase_if(list.entries, [](Component* c) {
      if (c->alive()) return false;
      c->listed_ = false;
      return true;
    });
    list.off = static_cast<size_t>(
        std::count_if(list.entries.begin(), list.entries.end(), [](const Component* c) { return !c->receivesHooks_; }));
    countScatter(list);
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

HookLists::Walk HookLists::beginWalk(FrameHook hook) {
  const int h = static_cast<int>(hook);
  List& list = lists_[h];
  if (!list.scatterKnown) countScatter(list);
  // Fetching ahead pays where more than one step in four jumps away in memory.
  const bool fetchAhead = list.scattered * 4 > list.entries.size();
  const bool readFlags = list.off > 0 || walking_ >= 0;  // a pass within a pass reads flags
  if (!readFlags) walking_ = h;
  return Walk{list.entries.data(), list.entries.size(), readFlags, fetchAhead, readFlags ? -1 : h};
}

void HookLists::endWalk(const Walk& walk) {
  if (walk.hook < 0) return;
  List& list = lists_[walk.hook];
  for (const auto& [at, who] : stoodIn_) list.entries[at] = who;
  stoodIn_.clear();
  walking_ = -1;
}

}  // namespace hunt
