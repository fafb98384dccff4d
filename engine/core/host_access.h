#pragma once
// For the engine's own services only (the GUI, the display, the frame view, debug drawing): reaching
// the host of a world to add a service on first use. Game code never includes this: its components
// get a World& and see no host.

#include <memory>
#include <utility>

#include "engine/core/world.h"

namespace hunt {

// Every world is built as a WorldHost (World's constructor is the host's). For the engine's own
// services that set themselves up on first use (the GUI, the display, debug drawing); game code
// never calls this.
inline WorldHost& hostOf(World& world) { return static_cast<WorldHost&>(world); }

// The world's system S, made from `args` and added on first use.
template <class S, class... Args>
S& systemOrAdd(World& world, Args&&... args) {
  if (S* system = world.system<S>()) return *system;
  auto made = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *made;
  hostOf(world).addSystem(std::move(made));
  return ref;
}

}  // namespace hunt
