/*
 * Builds the ground's height grid and answers height and ray queries from it. designedHeight sums
 * noise and features; grid() samples that once at the cell corners and keeps it, along with each
 * cell's highest and lowest corner. heightAt and raycast shift world coordinates by origin() and
 * then work on the same two triangles per cell, so their answers agree. Only the object's position
 * counts: its rotation and scale don't turn or stretch the ground.
 */
#include "engine/terrain.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {

// Unsigned arithmetic wraps without undefined behaviour. The low 24 bits fit a float exactly, so
// the result runs from 0 to 1, both included.
float hash(std::uint32_t x, std::uint32_t z, std::uint32_t seed) {
  std::uint32_t h = x * 374761393u + z * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

float smooth(float t) { return t * t * (3 - 2 * t); }

// Möller–Trumbore, front faces (seen from above) only.
std::optional<float> rayTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 e1 = b - a, e2 = c - a;
  Vec3 p = cross(d, e2);
  float det = dot(e1, p);
  // A ray nearly parallel to the triangle has no usable inverse. The sign of det isn't tested, so
  // either side can be hit; raycast turns away starts under the ground by itself.
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  float inv = 1 / det;
  Vec3 s = o - a;
  float u = dot(s, p) * inv;
  if (u < -1e-5f || u > 1 + 1e-5f) return std::nullopt;
  Vec3 q = cross(s, e1);
  float v = dot(d, q) * inv;
  if (v < -1e-5f || u + v > 1 + 1e-5f) return std::nullopt;
  float t = dot(e2, q) * inv;
  if (t < 0) return std::nullopt;
  return t;
}

Vec3 upward(Vec3 n) { return (n.y < 0 ? n * -1.0f : n).normalized(); }

}  // namespace

float valueNoise(float x, float z, std::uint32_t seed) {
  // Lattice cells far out (a ground of 1e30 m) clamp to the int range; the cells wrap in 32 bits.
  int cellX = saturatingInt(std::floor(x)), cellZ = saturatingInt(std::floor(z));
  std::uint32_t ix = static_cast<std::uint32_t>(cellX), iz = static_cast<std::uint32_t>(cellZ);
  // The floor keeps fractions positive: x = -0.25 lies in cell -1 at 0.75, eased to 0.84.
  float fx = smooth(std::clamp(x - static_cast<float>(cellX), 0.0f, 1.0f));
  float fz = smooth(std::clamp(z - static_cast<float>(cellZ), 0.0f, 1.0f));
  float a = hash(ix, iz, seed), b = hash(ix + 1u, iz, seed), c = hash(ix, iz + 1u, seed), d = hash(ix + 1u, iz + 1u, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

float TerrainFeature::liftAt(Vec2 p) const {
  Vec2 a = from, b = to.value_or(from);
  Vec2 ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // Position of the nearest point on the segment, 0 at `from` and 1 at `to`; a feature without
  // `to` has no length and takes 0, which also avoids dividing by it.
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  float dx = ap.x - ab.x * t, dz = ap.y - ab.y * t;
  float dist = std::sqrt(dx * dx + dz * dz);
  if (radius <= 0 || dist >= radius) return 0;
  // With radius 60 and height -8, a point 15 m away gets smooth(0.75) = 0.84, so -6.75 m.
  return height * smooth(1 - dist / radius);
}

bool FieldCodec<TerrainFeature>::decode(const DataValue& v, TerrainFeature& out, const RefResolver& r,
                                        std::string& error) {
  const DataValue* from = v.member("from");
  if (!v.asObject() || !from) {
    error = std::string("expected ") + kind();
    return false;
  }
  // Filled aside and copied to `out` only at the end, so a failed decode leaves `out` untouched. A
  // missing radius or height keeps the struct's default.
  TerrainFeature f;
  if (!FieldCodec<Vec2>::decode(*from, f.from, r, error)) return false;
  if (const DataValue* to = v.member("to")) {
    Vec2 end;
    if (!FieldCodec<Vec2>::decode(*to, end, r, error)) return false;
    f.to = end;
  }
  for (auto [key, field] : {std::pair{"radius", &f.radius}, std::pair{"height", &f.height}}) {
    const DataValue* m = v.member(key);
    if (!m) continue;
    const double* n = m->asNumber();
    if (!n || !std::isfinite(*n)) {
      error = std::string(key) + ": expected a number";
      return false;
    }
    *field = static_cast<float>(*n);
  }
  out = f;
  return true;
}

std::string FieldCodec<TerrainFeature>::encode(const TerrainFeature& f) {
  std::string to = f.to ? " to " + FieldCodec<Vec2>::encode(*f.to) : "";
  return FieldCodec<Vec2>::encode(f.from) + to + " radius " + formatNumber(f.radius) + " height " +
         formatNumber(f.height);
}

float Terrain::designedHeight(float x, float z) const {
  float h = 0;
  if (roll != 0) {
    const auto s = static_cast<std::uint32_t>(seed);
    // The weights add up to 1, so subtracting 0.5 centres the noise: roll 3 moves the ground at
    // most 1.5 m up or down.
    h += roll * (0.65f * valueNoise(x / 70, z / 70, s) + 0.35f * valueNoise(x / 23, z / 23, s + 7) - 0.5f);
  }
  for (const TerrainFeature& f : features) h += f.liftAt({x, z});
  return h;
}

const Terrain::Grid& Terrain::grid() const {
  if (grid_) return *grid_;
  Grid g;
  g.n = std::clamp(resolution, 1, 1024);
  g.half = std::max(size, 1.0f) / 2;
  // Size 1000 at resolution 160 gives 6.25 m cells and 161 x 161 heights.
  g.step = g.half * 2 / static_cast<float>(g.n);
  g.heights.assign(static_cast<size_t>(g.n + 1) * (g.n + 1), 0.0f);
  auto x = [&](int i) { return -g.half + g.step * static_cast<float>(i); };
  // Noise touches every point, so each is computed in full. Without it the heights start at 0 and
  // features can be added one by one over their own area.
  if (roll != 0)
    for (int j = 0; j <= g.n; ++j)
      for (int i = 0; i <= g.n; ++i) g.heights[static_cast<size_t>(j) * (g.n + 1) + i] = designedHeight(x(i), x(j));
  else
    // Each feature lifts only the grid points within its reach.
    for (const TerrainFeature& f : features) {
      Vec2 a = f.from, b = f.to.value_or(f.from);
      auto index = [&](float v) { return std::clamp(static_cast<int>(std::floor((v + g.half) / g.step)), 0, g.n); };
      // On a 6.25 m grid 1000 m wide, a feature at x = -80 with radius 60 covers -140 to -20,
      // which is points 57 to 77. The extra 1 makes up for the floor; the loops stop at n.
      const int i0 = index(std::min(a.x, b.x) - f.radius), i1 = index(std::max(a.x, b.x) + f.radius) + 1;
      const int j0 = index(std::min(a.y, b.y) - f.radius), j1 = index(std::max(a.y, b.y) + f.radius) + 1;
      for (int j = j0; j <= std::min(j1, g.n); ++j)
        for (int i = i0; i <= std::min(i1, g.n); ++i) g.heights[static_cast<size_t>(j) * (g.n + 1) + i] += f.liftAt({x(i), x(j)});
    }
  g.cellTop.resize(static_cast<size_t>(g.n) * g.n);
  g.cellBottom.resize(g.cellTop.size());
  g.top = g.bottom = g.heights[0];
  for (int j = 0; j < g.n; ++j)
    for (int i = 0; i < g.n; ++i) {
      float a = g.at(i, j), b = g.at(i + 1, j), c = g.at(i, j + 1), d = g.at(i + 1, j + 1);
      size_t k = static_cast<size_t>(j) * g.n + i;
      g.cellTop[k] = std::max({a, b, c, d});
      g.cellBottom[k] = std::min({a, b, c, d});
      g.top = std::max(g.top, g.cellTop[k]);
      g.bottom = std::min(g.bottom, g.cellBottom[k]);
    }
  grid_ = std::move(g);
  return *grid_;
}

Vec3 Terrain::origin() const {
  if (!watchesPose()) return transform().position();
  if (World* w = object().world()) w->poseWatch().tellMovedAbove(transform());
  const std::uint64_t hierarchy = transform().hierarchyVersion();
  if (!origin_ || origin_->hierarchyVersion != hierarchy) origin_ = Origin{transform().position(), hierarchy};
  return origin_->position;
}

float Terrain::top() const { return origin().y + grid().top; }
float Terrain::bottom() const { return origin().y + grid().bottom; }

// The mesh splits each cell along its diagonal from (i, j) to (i + 1, j + 1).
float Terrain::cellHeight(int i, int j, float u, float v) const {
  const Grid& g = grid();
  float h00 = g.at(i, j), h10 = g.at(i + 1, j), h01 = g.at(i, j + 1), h11 = g.at(i + 1, j + 1);
  // Along the diagonal u = v both formulas give h00 + (h11 - h00) * u, so the halves meet without
  // a gap.
  if (v >= u) return h00 + (h01 - h00) * v + (h11 - h01) * u;
  return h00 + (h10 - h00) * u + (h11 - h10) * v;
}

std::optional<float> Terrain::heightAt(float x, float z) const {
  const Grid& g = grid();
  const Vec3 o = origin();
  float gx = (x - o.x + g.half) / g.step, gz = (z - o.z + g.half) / g.step;
  // Written as a negated test so that NaN coordinates also give nothing.
  if (!(gx >= 0 && gz >= 0 && gx <= static_cast<float>(g.n) && gz <= static_cast<float>(g.n))) return std::nullopt;
  // A point on the far edge has gx = n; it uses the last cell at fraction 1.
  int i = std::min(static_cast<int>(gx), g.n - 1), j = std::min(static_cast<int>(gz), g.n - 1);
  return o.y + cellHeight(i, j, gx - static_cast<float>(i), gz - static_cast<float>(j));
}

// Walks the cells the ray crosses, in order, testing the two triangles only of a cell whose highest
// corner the ray comes down to.
std::optional<Terrain::Hit> Terrain::raycast(Vec3 origin, Vec3 d, float maxDistance) const {
  const Grid& g = grid();
  const Vec3 o = origin - this->origin();
  if (std::optional<float> under = heightAt(origin.x, origin.z); under && origin.y < *under) return std::nullopt;
  // The part of the ray over the square and between the grid's lowest and highest points.
  float t0 = 0, t1 = maxDistance;
  // Narrows t0 to t1 to the stretch between lo and hi. Straight down from y = 50 over heights -8
  // to 14 it leaves 36 to 58. On level ground t0 can equal t1, which still counts.
  auto slab = [&](float start, float dir, float lo, float hi) {
    if (std::fabs(dir) < 1e-12f) return start >= lo && start <= hi;
    float a = (lo - start) / dir, b = (hi - start) / dir;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a), t1 = std::min(t1, b);
    return t0 <= t1;
  };
  if (!slab(o.x, d.x, -g.half, g.half) || !slab(o.z, d.z, -g.half, g.half) || !slab(o.y, d.y, g.bottom, g.top))
    return std::nullopt;
  const float gx = (o.x + d.x * t0 + g.half) / g.step, gz = (o.z + d.z * t0 + g.half) / g.step;
  int i = std::clamp(static_cast<int>(gx), 0, g.n - 1), j = std::clamp(static_cast<int>(gz), 0, g.n - 1);
  const int si = d.x > 0 ? 1 : -1, sj = d.z > 0 ? 1 : -1;
  auto boundary = [&](int cell, int stepSign, float start, float dir) {
    if (std::fabs(dir) < 1e-12f) return std::numeric_limits<float>::infinity();
    float edge = -g.half + g.step * static_cast<float>(cell + (stepSign > 0 ? 1 : 0));
    return (edge - start) / dir;
  };
  // Both are distances from the ray's start, not from t0. An axis the ray doesn't move along gets
  // infinity and is never chosen for a step.
  float nextX = boundary(i, si, o.x, d.x), nextZ = boundary(j, sj, o.z, d.z);
  const float dtX = std::fabs(d.x) < 1e-12f ? std::numeric_limits<float>::infinity() : g.step / std::fabs(d.x);
  const float dtZ = std::fabs(d.z) < 1e-12f ? std::numeric_limits<float>::infinity() : g.step / std::fabs(d.z);
  float tIn = t0;
  while (tIn <= t1) {
    const float tOut = std::min({nextX, nextZ, t1});
    const size_t k = static_cast<size_t>(j) * g.n + i;
    // Height changes linearly along the ray, so its lowest point within the cell is at one of the
    // two ends.
    const float lowY = std::min(o.y + d.y * tIn, o.y + d.y * tOut);
    if (lowY <= g.cellTop[k] + 1e-4f) {
      const float x0 = -g.half + g.step * static_cast<float>(i), z0 = -g.half + g.step * static_cast<float>(j);
      const Vec3 a{x0, g.at(i, j), z0}, b{x0, g.at(i, j + 1), z0 + g.step}, c{x0 + g.step, g.at(i + 1, j + 1), z0 + g.step},
          e{x0 + g.step, g.at(i + 1, j), z0};
      std::optional<Hit> best;
      for (auto [p, q, r] : {std::tuple{a, b, c}, std::tuple{a, c, e}}) {
        std::optional<float> t = rayTriangle(o, d, p, q, r);
        if (t && *t <= maxDistance && *t >= tIn - 1e-3f && *t <= tOut + 1e-3f && (!best || *t < best->distance))
          best = Hit{*t, upward(cross(q - p, r - p))};
      }
      // Cells come in order along the ray, so the first one with a hit has the nearest.
      if (best) return best;
    }
    if (tOut >= t1) break;
    tIn = tOut;
    // On a tie z steps first, and x follows in the next round after a stretch of zero length.
    if (nextX < nextZ) {
      i += si;
      nextX += dtX;
    } else {
      j += sj;
      nextZ += dtZ;
    }
    if (i < 0 || j < 0 || i >= g.n || j >= g.n) break;
  }
  return std::nullopt;
}

void Terrain::reflect(TypeBuilder<Terrain>& t) {
  t.field("size", &Terrain::size)
      .field("resolution", &Terrain::resolution)
      .field("roll", &Terrain::roll)
      .field("seed", &Terrain::seed)
      .field("features", &Terrain::features);
}

}  // namespace hunt
