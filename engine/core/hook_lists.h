#pragma once
// The world's started components by frame hook, each list in the order the world took them in: a
// pass of the frame walks only the components whose type overrides its hook. In a hunt most
// components (meshes, colliders, hit zones) have nothing to do per frame; walking them anyway touched
// every one of them in every pass. A component joins at its start, as no hook is called before it:
// the variants an animal carries switched off (one per region, one of them on) never start, and no
// pass fetches them.
//
// A pass costs what the hooks cost and little more. Each list counts its entries that are switched
// off (disabled, on an inactive object, dead until swept); while none is, a pass calls every entry
// without reading its flag, and one that goes off during that pass has a do-nothing component stood
// in for it until the pass ends. A list whose components lie in memory one after another is left to
// the processor to fetch ahead; a scattered one (a herd's behaviours among their animals' other
// parts) is fetched ahead by the pass.

#include <array>
#include <cstddef>
#include <utility>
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
  // Drops the components that died, keeping the order of the others. Never during a pass.
  void sweep();
  void clear();
  // A listed component's flag (Component::receivesHooks_) has just changed.
  void flagChanged(Component& component);

  // How a pass walks `hook`'s list: the entries as they stand when it begins (a pass stops at that
  // count, so components added meanwhile wait for the next), whether it must read each one's flag,
  // and whether it fetches them ahead.
  struct Walk {
    Component* const* entries;
    size_t count;
    bool readFlags;
    bool fetchAhead;
    int hook;  // the list walked without reading flags, or -1
  };
  bool empty(FrameHook hook) const { return lists_[static_cast<int>(hook)].entries.empty(); }
  Walk beginWalk(FrameHook hook) {
    const int h = static_cast<int>(hook);
    const List& list = lists_[h];
    const bool readFlags = list.off > 0 || walking_ >= 0;  // a pass within a pass reads flags
    if (!readFlags) walking_ = h;
    return Walk{list.entries.data(), list.entries.size(), readFlags, list.fetchAhead, readFlags ? -1 : h};
  }
  void endWalk(const Walk& walk) {
    if (walk.hook < 0) return;
    if (!stoodIn_.empty()) putBack(lists_[walk.hook]);
    walking_ = -1;
  }

 private:
  struct List {
    std::vector<Component*> entries;
    size_t off = 0;        // entries whose flag is off
    size_t scattered = 0;  // entries that the one before them does not lie just ahead of, or read the pose
    bool fetchAhead = false;
  };
  static size_t jumps(const Component* from, const Component* to);
  // Fetching ahead pays where more than one step in four jumps away in memory.
  static void decideFetch(List& list) { list.fetchAhead = list.scattered * 4 > list.entries.size(); }
  void putBack(List& list);
  // Where `component` stands in the walked list (by its place in the world's order), or the count.
  size_t find(const List& list, const Component& component) const;

  std::array<List, kFrameHookCount> lists_;
  int walking_ = -1;  // the list a pass walks without reading flags
  // The entries of that list that stand for a component switched off during the pass: place, component.
  std::vector<std::pair<size_t, Component*>> stoodIn_;
  // The stand-in: its hooks do nothing. (Its overrides also keep the compiler from guessing that a
  // pass's calls go to the base's empty hooks and testing for that before every call.)
  class Idle final : public EngineComponent {
    void onPhysicsStep() override {}
    void onFrame() override {}
    void onAfterFrame() override {}
    void onGui() override {}
    void onEnginePhysicsStep() override {}
    void onEngineFrame() override {}
  } idle_;
};

}  // namespace hunt
