/*
 * Turns a scatter's fields into world placements, drawing from one generator seeded by the
 * component. Each prop takes radius, angle, yaw and scale in that order, so adding or reordering
 * draws would move the props of existing scenes, while raising the count keeps the earlier ones in
 * place. The terrain changes heights only and uses no draws.
 */
#include "engine/render/prop_scatter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/terrain.h"

namespace hunt {

std::vector<PropPlacement> PropScatter::placements() const {
  Random random(static_cast<std::uint32_t>(seed));
  std::vector<PropPlacement> out;
  // Radii given in the wrong order are swapped: 100 and 40 still make a ring from 40 to 100.
  const float inner = std::max(0.0f, std::min(innerRadius, outerRadius));
  const float outer = std::max(innerRadius, outerRadius);
  const float lo = std::min(minScale, maxScale), hi = std::max(minScale, maxScale);
  const Vec3 centre = transform().position();
  // On the ground of the terrain it stands on, if any.
  const Terrain* ground = nullptr;
  for (const SceneObject* o = &object(); o && !ground; o = o->parent()) ground = o->getComponent<Terrain>();
  out.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    // Uniform over the ring's area: the radius goes with the square root.
    float r = std::sqrt(random.range(inner * inner, outer * outer));
    float a = random.range(0.0f, 6.2831853f);
    float yaw = random.range(0.0f, 360.0f);
    float scale = random.range(lo, hi);
    Vec3 at{centre.x + r * std::cos(a), centre.y, centre.z + r * std::sin(a)};
    // Where the terrain has no height to give, the prop keeps the height of the scatter's object.
    if (ground) at.y = ground->heightAt(at.x, at.z).value_or(at.y);
    out.push_back({at, yaw, scale});
  }
  return out;
}

void PropScatter::reflect(TypeBuilder<PropScatter>& t) {
  t.field("kind", &PropScatter::kind)
      .field("count", &PropScatter::count)
      .field("innerRadius", &PropScatter::innerRadius)
      .field("outerRadius", &PropScatter::outerRadius)
      .field("minScale", &PropScatter::minScale)
      .field("maxScale", &PropScatter::maxScale)
      .field("color", &PropScatter::color)
      .field("trunk", &PropScatter::trunk)
      .field("seed", &PropScatter::seed);
}

}  // namespace hunt
