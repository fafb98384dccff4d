#include "engine/render/environment.h"

namespace hunt {

// The world's index of components, not a walk of the scene: the renderer and the bot ask every frame,
// and a hunt scene holds thousands of objects but only a handful of environments.
const Environment* Environment::at(const World& world, Vec3 at) {
  const Environment* first = nullptr;
  for (const Environment* e : world.findComponents<Environment>()) {
    if (!e->enabled()) continue;
    if (e->contains(at)) return e;
    if (!first) first = e;
  }
  return first;
}

void Environment::reflect(TypeBuilder<Environment>& t) {
  t.field("min", &Environment::min)
      .field("max", &Environment::max)
      .field("sky", &Environment::sky)
      .field("horizon", &Environment::horizon)
      .field("ambient", &Environment::ambient)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd);
}

}  // namespace hunt
