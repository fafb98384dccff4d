#pragma once
// A component looked up in the world once and kept while it lives on an active object: a frame's
// lookup of the world's index costs what the world's types hold, and a hunt asks every frame.

#include "engine/engine.h"

namespace game {

template <class T>
T* keptLookup(const hunt::World& world, hunt::Ref<T>& kept) {
  T* found = kept.get();
  if (!found || !found->object().activeInHierarchy()) {
    found = world.findComponent<T>();
    kept = found;
  }
  return found;
}

}  // namespace game
