#include "engine/render/mesh.h"

#include "engine/terrain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hunt {

namespace {

struct Builder {
  Builder() = default;
  // Sized for a round shape of `segments` sides; too few to make the shape are raised to the least.
  explicit Builder(int sides) : segments(std::max(3, sides)), rings(std::max(2, sides * 5 / 8)) {}

  MeshData mesh;
  int segments = 16;  // around a sphere, capsule, cylinder or cone
  int rings = 10;     // pole to pole on a sphere

  std::uint32_t vertex(Vec3 p, Vec3 n, float shade = 1) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n.normalized());
    mesh.shades.push_back(shade);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
  }
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
};

// One face of the unit box, a quad spanned by u and v about its centre.
void boxFace(Builder& b, Vec3 normal, Vec3 u, Vec3 v) {
  Vec3 c = normal * 0.5f;
  std::uint32_t i0 = b.vertex(c - u * 0.5f - v * 0.5f, normal);
  std::uint32_t i1 = b.vertex(c + u * 0.5f - v * 0.5f, normal);
  std::uint32_t i2 = b.vertex(c + u * 0.5f + v * 0.5f, normal);
  std::uint32_t i3 = b.vertex(c - u * 0.5f + v * 0.5f, normal);
  // Every face wound the same way seen from outside.
  if (dot(cross(u, v), normal) > 0)
    b.quad(i0, i1, i2, i3);
  else
    b.quad(i0, i3, i2, i1);
}

MeshData box(int segments) {
  Builder b(segments);
  boxFace(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  boxFace(b, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  boxFace(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
  boxFace(b, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
  boxFace(b, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  boxFace(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  return std::move(b.mesh);
}

// A surface of revolution about y: profile points (radius, height, normal) from bottom to top.
struct ProfilePoint {
  float radius, y;
  Vec2 normal;  // (outward, up)
};

void revolve(Builder& b, const std::vector<ProfilePoint>& profile) {
  std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
  const int kSegments = b.segments;
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= kSegments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
      Vec3 out{std::cos(a), 0, std::sin(a)};
      b.vertex({out.x * p.radius, p.y, out.z * p.radius}, {out.x * p.normal.x, p.normal.y, out.z * p.normal.x});
    }
  const auto row = static_cast<std::uint32_t>(kSegments + 1);
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (std::uint32_t s = 0; s + 1 < row; ++s) {
      std::uint32_t a = first + r * row + s;
      b.quad(a, a + row, a + 1 + row, a + 1);
    }
}

void disc(Builder& b, float y, float radius, bool up) {
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  std::uint32_t centre = b.vertex({0, y, 0}, n);
  std::uint32_t first = static_cast<std::uint32_t>(b.mesh.positions.size());
  for (int s = 0; s <= b.segments; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(b.segments);
    b.vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n);
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(b.segments); ++s) {
    if (up)
      b.triangle(centre, first + s + 1, first + s);
    else
      b.triangle(centre, first + s, first + s + 1);
  }
}

// Half a sphere's rings, from `fromAngle` to `toAngle` (radians from the equator), shifted by `dy`.
void sphereRings(std::vector<ProfilePoint>& out, float fromAngle, float toAngle, int rings, float dy) {
  for (int i = 0; i <= rings; ++i) {
    float t = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(rings);
    out.push_back({0.5f * std::cos(t), dy + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
  }
}

MeshData sphere(int segments) {
  Builder b(segments);
  std::vector<ProfilePoint> p;
  sphereRings(p, -kPi / 2, kPi / 2, b.rings, 0);
  revolve(b, p);
  return std::move(b.mesh);
}

MeshData capsule(int segments) {
  Builder b(segments);
  std::vector<ProfilePoint> p;
  sphereRings(p, -kPi / 2, 0, b.rings / 2, -0.5f);
  sphereRings(p, 0, kPi / 2, b.rings / 2, 0.5f);
  revolve(b, p);
  return std::move(b.mesh);
}

MeshData cylinder(int segments) {
  Builder b(segments);
  revolve(b, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}});
  disc(b, 0.5f, 0.5f, true);
  disc(b, -0.5f, 0.5f, false);
  return std::move(b.mesh);
}

MeshData cone(int segments) {
  Builder b(segments);
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  Vec2 n = Vec2{1, 0.5f};
  float len = std::sqrt(n.x * n.x + n.y * n.y);
  n = {n.x / len, n.y / len};
  revolve(b, {{0.5f, -0.5f, n}, {0.0f, 0.5f, n}});
  disc(b, -0.5f, 0.5f, false);
  return std::move(b.mesh);
}

MeshData plane(int segments) {
  Builder b(segments);
  boxFace(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
  for (Vec3& p : b.mesh.positions) p.y = 0;
  return std::move(b.mesh);
}

}  // namespace

std::optional<Primitive> primitiveNamed(std::string_view name) {
  static const std::array<std::pair<std::string_view, Primitive>, 7> kNames{{{"box", Primitive::Box},
                                                                            {"sphere", Primitive::Sphere},
                                                                            {"capsule", Primitive::Capsule},
                                                                            {"cylinder", Primitive::Cylinder},
                                                                            {"cone", Primitive::Cone},
                                                                            {"plane", Primitive::Plane},
                                                                            {"ground", Primitive::Ground}}};
  for (const auto& [n, p] : kNames)
    if (n == name) return p;
  return std::nullopt;
}

const char* primitiveNames() { return "box, sphere, capsule, cylinder, cone, plane, ground"; }

float HeightField::heightAt(float x, float z) const {
  float d = std::sqrt(x * x + z * z);
  if (hills <= 0 || d <= flatRadius) return 0;
  // Hills fade in over 80 m past the flat middle, so the walked ground meets them without a step.
  float rise = std::min(1.0f, (d - flatRadius) / 80.0f);
  float n = 0.6f * valueNoise(x / 90, z / 90, seed) + 0.4f * valueNoise(x / 31, z / 31, seed + 7);
  return rise * rise * hills * n;
}

MeshData buildPrimitive(Primitive primitive, int segments) {
  switch (primitive) {
    case Primitive::Box: return box(segments);
    case Primitive::Sphere: return sphere(segments);
    case Primitive::Capsule: return capsule(segments);
    case Primitive::Cylinder: return cylinder(segments);
    case Primitive::Cone: return cone(segments);
    case Primitive::Plane: return plane(segments);
    case Primitive::Ground: return buildHeightField({});
  }
  return box(segments);
}

namespace {

// A grid point of a terrain as every mesh of it draws the point.
std::uint32_t terrainVertex(Builder& b, const Terrain& terrain, int i, int j, float drop = 0) {
  const Terrain::Grid& g = terrain.grid();
  Vec3 p{-g.half + g.step * static_cast<float>(i), g.at(i, j), -g.half + g.step * static_cast<float>(j)};
  float dx = g.at(std::min(i + 1, g.n), j) - g.at(std::max(i - 1, 0), j);
  float dz = g.at(i, std::min(j + 1, g.n)) - g.at(i, std::max(j - 1, 0));
  Vec3 normal = Vec3{-dx, 2 * g.step, -dz}.normalized();
  float shade = 0.8f + 0.2f * valueNoise(p.x / 7, p.z / 7, static_cast<std::uint32_t>(terrain.seed) + 3);
  p.y -= drop;
  return b.vertex(p, normal, shade);
}

// Every `stride`-th grid index from `from`, and `to` itself.
std::vector<int> samples(int from, int to, int stride) {
  std::vector<int> out;
  for (int k = from; k < to; k += std::max(1, stride)) out.push_back(k);
  out.push_back(to);
  return out;
}

// How far the fine edge of a patch strays from the same edge drawn at a coarser stride: the most a
// neighbour's edge can differ from this one's.
float edgeError(const Terrain::Grid& g, int i0, int j0, int i1, int j1) {
  float worst = 0;
  for (int stride : {2, 4}) {
    auto along = [&](auto height, int from, int to) {
      std::vector<int> k = samples(from, to, stride);
      for (size_t s = 0; s + 1 < k.size(); ++s)
        for (int m = k[s]; m <= k[s + 1]; ++m) {
          float t = static_cast<float>(m - k[s]) / static_cast<float>(std::max(1, k[s + 1] - k[s]));
          worst = std::max(worst, std::abs(height(m) - (height(k[s]) * (1 - t) + height(k[s + 1]) * t)));
        }
    };
    along([&](int i) { return g.at(i, j0); }, i0, i1);
    along([&](int i) { return g.at(i, j1); }, i0, i1);
    along([&](int j) { return g.at(i0, j); }, j0, j1);
    along([&](int j) { return g.at(i1, j); }, j0, j1);
  }
  return worst;
}

}  // namespace

// The terrain's own grid, vertex for vertex, so the drawn ground is the one the physics stands on.
MeshData buildTerrain(const Terrain& terrain) {
  const int n = terrain.grid().n;
  return buildTerrainPatch(terrain, 0, 0, n, 1);
}

MeshData buildTerrainPatch(const Terrain& terrain, int i0, int j0, int cells, int stride) {
  Builder b;
  const Terrain::Grid& g = terrain.grid();
  const int i1 = std::min(g.n, i0 + cells), j1 = std::min(g.n, j0 + cells);
  const std::vector<int> is = samples(i0, i1, stride), js = samples(j0, j1, stride);
  for (int j : js)
    for (int i : is) terrainVertex(b, terrain, i, j);
  const auto row = static_cast<std::uint32_t>(is.size());
  for (std::uint32_t j = 0; j + 1 < js.size(); ++j)
    for (std::uint32_t i = 0; i + 1 < row; ++i) {
      std::uint32_t a = j * row + i;
      b.quad(a, a + row, a + row + 1, a + 1);
    }
  if (i0 == 0 && j0 == 0 && i1 == g.n && j1 == g.n) return std::move(b.mesh);  // the whole grid: no neighbours
  // The skirt: down from each edge, walked so that its outer side faces away from the patch.
  const float drop = edgeError(g, i0, j0, i1, j1) + 0.3f;
  auto skirt = [&](std::vector<std::pair<int, int>> edge) {
    for (size_t k = 0; k + 1 < edge.size(); ++k) {
      auto [ia, ja] = edge[k];
      auto [ib, jb] = edge[k + 1];
      std::uint32_t top0 = terrainVertex(b, terrain, ia, ja), top1 = terrainVertex(b, terrain, ib, jb);
      std::uint32_t low0 = terrainVertex(b, terrain, ia, ja, drop), low1 = terrainVertex(b, terrain, ib, jb, drop);
      b.quad(top0, top1, low1, low0);
    }
  };
  // Counter-clockwise round the patch seen from above (x right, z up the page).
  std::vector<std::pair<int, int>> south, east, north, west;
  for (int i : is) south.emplace_back(i, j0);
  for (int j : js) east.emplace_back(i1, j);
  for (auto it = is.rbegin(); it != is.rend(); ++it) north.emplace_back(*it, j1);
  for (auto it = js.rbegin(); it != js.rend(); ++it) west.emplace_back(i0, *it);
  for (auto* edge : {&south, &east, &north, &west}) skirt(*edge);
  return std::move(b.mesh);
}

MeshData buildHeightField(const HeightField& field) {
  Builder b;
  const int n = std::max(1, field.resolution);
  const float step = field.size / static_cast<float>(n);
  const float half = field.size / 2;
  auto at = [&](int i, int j) { return Vec3{-half + step * i, 0, -half + step * j}; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      Vec3 p = at(i, j);
      p.y = field.heightAt(p.x, p.z);
      // The normal from the slope in both directions; a small step keeps it true to the hills.
      float e = step * 0.5f;
      float dx = field.heightAt(p.x + e, p.z) - field.heightAt(p.x - e, p.z);
      float dz = field.heightAt(p.x, p.z + e) - field.heightAt(p.x, p.z - e);
      Vec3 normal = Vec3{-dx, 2 * e, -dz}.normalized();
      // Patches of lighter and darker ground, so distance and motion read against it.
      float shade = 0.8f + 0.2f * valueNoise(p.x / 7, p.z / 7, field.seed + 3);
      b.vertex(p, normal, shade);
    }
  const std::uint32_t row = static_cast<std::uint32_t>(n + 1);
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
      std::uint32_t a = j * row + i;
      b.quad(a, a + row, a + row + 1, a + 1);
    }
  return std::move(b.mesh);
}

}  // namespace hunt
