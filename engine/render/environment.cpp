#include "engine/render/environment.h"

#include <functional>

namespace hunt {

namespace {

void collect(const SceneObject& o, std::vector<const Environment*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const Environment* e : o.getComponents<Environment>())
    if (e->enabled()) out.push_back(e);
  for (const SceneObject* child : o.children()) collect(*child, out);
}

}  // namespace

const Environment* Environment::at(const World& world, Vec3 at) {
  std::vector<const Environment*> all;
  for (const SceneObject* root : world.roots()) collect(*root, all);
  for (const Environment* e : all)
    if (e->contains(at)) return e;
  return all.empty() ? nullptr : all.front();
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
