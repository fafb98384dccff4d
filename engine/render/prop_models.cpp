/*
 * Turns a kind's name into one mesh by placing, sizing and turning primitives from a fixed table.
 * The table and the primitive meshes are built on first use and kept, so calls share them and
 * references to parts stay valid. propModel merges the parts into a single vertex list, and
 * propBounds measures the same parts. The tint, rank and density functions are independent of the
 * mesh and give the same answer for the same arguments, which keeps a prop steady between frames.
 */
#include "engine/render/prop_models.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace hunt {

namespace {

using P = Primitive;

// Each part lists offset, size, yaw, trunk and nearOnly. Offsets are to a part's centre, so a 3 m
// trunk sits at y = 1.5 to stand on the ground. A capsule is two units tall before sizing, so the
// cactus's 1.6 spans 0 to 3.2. "rock" must stay in the table, because unknown kinds fall back to
// it.
const std::map<std::string, std::vector<PropPart>>& kinds() {
  static const std::map<std::string, std::vector<PropPart>> k{
      {"tree",
       {{P::Cylinder, {0, 1.5f, 0}, {0.35f, 3, 0.35f}, 0, true},
        {P::Sphere, {0, 3.9f, 0}, {3.4f, 2.8f, 3.4f}},
        {P::Sphere, {0.9f, 4.7f, 0.3f}, {2.2f, 2.0f, 2.2f}, 0, false, true},
        {P::Sphere, {-0.7f, 4.5f, -0.6f}, {2.0f, 1.8f, 2.0f}, 0, false, true}}},
      {"pine",
       {{P::Cylinder, {0, 1, 0}, {0.3f, 2, 0.3f}, 0, true},
        {P::Cone, {0, 3, 0}, {3.2f, 3, 3.2f}},
        {P::Cone, {0, 4.7f, 0}, {2.4f, 2.6f, 2.4f}},
        {P::Cone, {0, 6.2f, 0}, {1.5f, 2.2f, 1.5f}}}},
      {"palm",
       {{P::Cylinder, {0, 2.6f, 0}, {0.28f, 5.2f, 0.28f}, 0, true},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 0},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 45, false, true},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 90},
        {P::Box, {0, 5.2f, 0}, {4.2f, 0.12f, 0.7f}, 135, false, true},
        {P::Sphere, {0, 5.25f, 0}, {0.8f, 0.6f, 0.8f}, 0, true, true}}},
      {"bush",
       {{P::Sphere, {0, 0.45f, 0}, {1.8f, 1.2f, 1.8f}},
        {P::Sphere, {0.6f, 0.35f, 0.3f}, {1.1f, 0.8f, 1.1f}, 0, false, true}}},
      {"rock",
       {{P::Sphere, {0, 0.25f, 0}, {1.7f, 1.0f, 1.3f}},
        {P::Sphere, {0.5f, 0.15f, 0.4f}, {0.9f, 0.6f, 0.8f}, 0, false, true}}},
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

std::uint32_t propHash(int i, int seed) {
  // Unsigned arithmetic wraps, so negative or large inputs are well defined. The shift folds high
  // bits into the low ones, which the callers' remainders depend on.
  unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(seed) * 40503u;
  h ^= h >> 15;
  return h;
}

// Scenery comes by the thousand: fewer sides than the animals', and fewer still far away.
const MeshData& primitiveMesh(Primitive p, bool far) {
  // Plane and Ground are left out of both maps, and at() throws for them, so a part using another
  // primitive needs it added to both lists.
  static const std::map<Primitive, MeshData> near = [] {
    std::map<Primitive, MeshData> m;
    for (P q : {P::Box, P::Sphere, P::Capsule, P::Cylinder, P::Cone}) m[q] = buildPrimitive(q, 7);
    return m;
  }();
  static const std::map<Primitive, MeshData> distant = [] {
    std::map<Primitive, MeshData> m;
    for (P q : {P::Box, P::Sphere, P::Capsule, P::Cylinder, P::Cone}) m[q] = buildPrimitive(q, 4);
    return m;
  }();
  return (far ? distant : near).at(p);
}

// A prop stands on the ground, so a face that looks down from the ground's level or below it is never
// seen; grass would send one under every blade, by the thousand.
bool facesIntoTheGround(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 face = cross(b - a, c - a);
  const float length = face.length();
  // Takes faces within about 8 degrees of straight down whose corners all lie at 0.01 or lower.
  // The undersides of palm leaves, at 5 m, are therefore kept. The length test leaves out
  // triangles without area, which have no direction.
  return length > 0 && face.y < -0.99f * length && std::max({a.y, b.y, c.y}) <= 0.01f;
}

}  // namespace

const std::vector<PropPart>& propParts(const std::string& kind) {
  auto it = kinds().find(kind);
  return it != kinds().end() ? it->second : kinds().at("rock");
}

float propTint(int index, int seed) {
  // Ranges from 0.85 to just under 1.15; a remainder of 500 gives exactly the plain brightness, 1.
  return 0.85f + 0.3f * static_cast<float>(propHash(index, seed) % 1000) / 1000.0f;
}

float propRank(int index, int seed) {
  // Drops the lowest four bits, so the rank does not simply follow the tint taken from the same
  // hash.
  return static_cast<float>((propHash(index, seed) >> 4) % 4096) / 4096.0f;
}

float propDensity(const std::string& kind, float apparentDistance) {
  if (kind != "grass") return 1;
  // Tufts a hand high are a few pixels tall past 60 m: half of them carry the look of the field.
  return 1 - 0.5f * clamp01((apparentDistance - 60) / 80);
}

MeshData propModel(const std::string& kind, Color color, Color trunk, bool far) {
  MeshData out;
  for (const PropPart& part : propParts(kind)) {
    if (far && part.nearOnly) continue;
    const MeshData& mesh = primitiveMesh(part.primitive, far);
    const Color c = part.trunk ? trunk : color;
    const Quat rotation = Quat::euler(0, part.yaw, 0);
    // The mesh's indices count from its own first vertex, so they are shifted by the vertices
    // already merged.
    const auto first = static_cast<std::uint32_t>(out.positions.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
      const Vec3 p = mesh.positions[v], n = mesh.normals[v], s = part.size;
      // Size, then turn, then move: the part spins about its own centre, and its yaw does not
      // swing its offset.
      out.positions.push_back(part.offset + rotation * Vec3{p.x * s.x, p.y * s.y, p.z * s.z});
      // Normals divide by the size where positions multiply, which keeps them at right angles to a
      // stretched surface. A part's size must therefore have no zero component.
      out.normals.push_back((rotation * Vec3{n.x / s.x, n.y / s.y, n.z / s.z}).normalized());
      out.shades.push_back(mesh.shades[v]);
      out.colors.push_back({c.r, c.g, c.b});
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const std::uint32_t a = first + mesh.indices[t], b = first + mesh.indices[t + 1], c = first + mesh.indices[t + 2];
      // Only the triangle is dropped; its vertices stay, so the indices of later parts remain
      // right.
      if (!facesIntoTheGround(out.positions[a], out.positions[b], out.positions[c]))
        out.indices.insert(out.indices.end(), {a, b, c});
    }
  }
  return out;
}

PropBounds propBounds(const std::string& kind) {
  // Half a part's diagonal covers it however it is turned; the prop turns about its own upright axis,
  // so the sphere stands on that axis.
  float lo = 1e9f, hi = -1e9f;
  for (const PropPart& part : propParts(kind)) {
    const float r = part.size.length() * 0.5f;
    lo = std::min(lo, part.offset.y - r);
    hi = std::max(hi, part.offset.y + r);
  }
  const Vec3 centre{0, (lo + hi) * 0.5f, 0};
  float radius = 0;
  for (const PropPart& part : propParts(kind)) {
    // The level distance from the axis goes into x alone, so the radius holds for any yaw of the
    // prop. Parts marked nearOnly count too, and both levels of detail share one sphere. The
    // snowdrift gives a centre at 0 and a radius of about 2.1.
    const Vec3 d{std::sqrt(part.offset.x * part.offset.x + part.offset.z * part.offset.z), part.offset.y - centre.y, 0};
    radius = std::max(radius, d.length() + part.size.length() * 0.5f);
  }
  return {centre, radius};
}

}  // namespace hunt
