/*
 * Turns a scatter of props into a single mesh in the scatter's space. A table gives each kind its
 * primitive parts, and the primitives' own meshes are built once and shared by all bakes. For each
 * placement the bake walks the parts, copies the primitive's vertices through the part's and the
 * placement's transforms, and gives the whole prop one brightness drawn from its index and the
 * scatter's seed.
 */
#include "desktop/prop_models.h"

#include <cmath>
#include <map>

namespace hunt::desktop {

namespace {

using P = Primitive;

// Each row reads primitive, offset, size, yaw, trunk, so a trunk part must spell out its yaw, even
// 0, to reach the flag. The palm's four boxes cross at their centres 45 degrees apart, which makes
// eight fronds.
const std::map<std::string, std::vector<PropPart>>& kinds() {
  static const std::map<std::string, std::vector<PropPart>> k{
      {"tree",
       {{P::Cylinder, {0, 1.5f, 0}, {0.35f, 3, 0.35f}, 0, true},
        {P::Sphere, {0, 3.9f, 0}, {3.4f, 2.8f, 3.4f}},
        {P::Sphere, {0.9f, 4.7f, 0.3f}, {2.2f, 2.0f, 2.2f}},
        {P::Sphere, {-0.7f, 4.5f, -0.6f}, {2.0f, 1.8f, 2.0f}}}},
      {"pine",
       {{P::Cylinder, {0, 1, 0}, {0.3f, 2, 0.3f}, 0, true},
        {P::Cone, {0, 3, 0}, {3.2f, 3, 3.2f}},
        {P::Cone, {0, 4.7f, 0}, {2.4f, 2.6f, 2.4f}},
        {P::Cone, {0, 6.2f, 0}, {1.5f, 2.2f, 1.5f}}}},
      {"palm",
       {{P::Cylinder, {0, 2.6f, 0}, {0.28f, 5.2f, 0.28f}, 0, true},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 0},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 45},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 90},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 135},
        {P::Sphere, {0, 5.25f, 0}, {0.8f, 0.6f, 0.8f}, 0, true}}},
      {"bush", {{P::Sphere, {0, 0.45f, 0}, {1.8f, 1.2f, 1.8f}}, {P::Sphere, {0.6f, 0.35f, 0.3f}, {1.1f, 0.8f, 1.1f}}}},
      {"rock", {{P::Sphere, {0, 0.25f, 0}, {1.7f, 1.0f, 1.3f}}, {P::Sphere, {0.5f, 0.15f, 0.4f}, {0.9f, 0.6f, 0.8f}}}},
      {"boulder", {{P::Sphere, {0, 0.8f, 0}, {4.5f, 2.8f, 3.6f}}, {P::Box, {1.2f, 0.5f, 0.8f}, {2, 1.4f, 1.6f}, 30}}},
      {"grass",
       {{P::Cone, {0, 0.3f, 0}, {0.14f, 0.6f, 0.14f}},
        {P::Cone, {0.15f, 0.25f, 0.05f}, {0.12f, 0.5f, 0.12f}},
        {P::Cone, {-0.1f, 0.22f, 0.12f}, {0.12f, 0.45f, 0.12f}}}},
      {"cactus",
       {{P::Capsule, {0, 1.6f, 0}, {0.55f, 1.6f, 0.55f}},
        {P::Capsule, {0.55f, 1.9f, 0}, {0.35f, 0.5f, 0.35f}},
        {P::Capsule, {-0.5f, 1.5f, 0}, {0.32f, 0.45f, 0.32f}}}},
      {"snowdrift", {{P::Sphere, {0, 0, 0}, {3.5f, 0.8f, 2.2f}}}},
  };
  return k;
}

// A steady per-prop tint, so a forest is not one flat colour.
float tint(int i, int seed) {
  // Unsigned arithmetic, because the products are meant to wrap. The result runs from 0.85 to just
  // under 1.15; index 0 with seed 0 hashes to 0 and gives 0.85.
  unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(seed) * 40503u;
  h ^= h >> 15;
  return 0.85f + 0.3f * static_cast<float>(h % 1000) / 1000.0f;
}

const std::map<Primitive, MeshData>& primitiveMeshes() {
  static const std::map<Primitive, MeshData> meshes = [] {
    // A primitive newly used in the parts table must join this list too, or the lookup in
    // bakeScatter throws.
    std::map<Primitive, MeshData> m;
    // Scenery comes by the thousand: fewer sides than the animals'.
    for (P p : {P::Box, P::Sphere, P::Capsule, P::Cylinder, P::Cone}) m[p] = buildPrimitive(p, 7);
    return m;
  }();
  return meshes;
}

}  // namespace

const std::vector<PropPart>& propParts(const std::string& kind) {
  auto it = kinds().find(kind);
  // The fallback relies on the "rock" row staying in the table.
  return it != kinds().end() ? it->second : kinds().at("rock");
}

BakedMesh bakeScatter(const PropScatter& scatter) {
  BakedMesh out;
  const std::vector<PropPart>& parts = propParts(scatter.kind);
  const std::vector<PropPlacement> placements = scatter.placements();
  int index = 0;
  for (const PropPlacement& place : placements) {
    // Counted per placement, not per part, so trunk and crown share a tint; reordering the
    // placements reshuffles the tints.
    const float t = tint(index++, scatter.seed);
    const Quat yaw = Quat::euler(0, place.yaw, 0);
    for (const PropPart& part : parts) {
      const MeshData& mesh = primitiveMeshes().at(part.primitive);
      const Color c = part.trunk ? scatter.trunk : scatter.color;
      // A tint above 1 can push a bright channel past full: 0.9 * 1.14 is 1.026, cut to 1.
      const Vec3 colour{std::min(1.0f, c.r * t), std::min(1.0f, c.g * t), std::min(1.0f, c.b * t)};
      const Quat rotation = yaw * Quat::euler(0, part.yaw, 0);
      const Vec3 size = part.size * place.scale;
      // The part's own yaw is left out here: it spins the part about its centre, while the prop's
      // yaw swings the offset round the prop's origin. At scale 2 an offset of 1.5 becomes 3.
      const Vec3 centre = place.position + yaw * (part.offset * place.scale);
      // Taken before this part's vertices are added, since the primitive's indices count from 0.
      const auto first = static_cast<std::uint32_t>(out.mesh.positions.size());
      for (size_t v = 0; v < mesh.positions.size(); ++v) {
        Vec3 p = mesh.positions[v], n = mesh.normals[v];
        out.mesh.positions.push_back(centre + rotation * Vec3{p.x * size.x, p.y * size.y, p.z * size.z});
        // Normals divide by the size where positions multiply, which keeps them perpendicular on a
        // stretched part; no size or scale may therefore be zero.
        out.mesh.normals.push_back((rotation * Vec3{n.x / size.x, n.y / size.y, n.z / size.z}).normalized());
        out.mesh.shades.push_back(mesh.shades[v]);
        out.colors.push_back(colour);
      }
      for (std::uint32_t i : mesh.indices) out.mesh.indices.push_back(first + i);
    }
  }
  return out;
}

}  // namespace hunt::desktop
