#pragma once
// World-space shapes and their geometry: rays, contacts between two shapes, bounding boxes and
// vertical spans. Free functions of plain values, with no colliders or worlds involved, so the
// physics world and the tests call the same code.
//
// A ray whose origin is strictly inside a shape does not hit it (a shot from inside a hit zone passes
// out of it); a ray starting on a surface hits it at distance 0 only when it heads into the shape.
// Grazing (tangent) rays hit at the tangent point.

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "engine/math.h"

namespace hunt {

class Terrain;

struct SphereShape {
  Vec3 center;
  float radius = 0;
};
struct BoxShape {
  Vec3 center;
  Quat rotation;
  Vec3 halfSize;
};
// The points within `radius` of the segment between the two cap centres.
struct CapsuleShape {
  Vec3 bottom, top;
  float radius = 0;
};
// Everything at or below `height`; with a terrain, everything below its ground as drawn, and nothing
// outside its square.
struct GroundShape {
  float height = 0;
  const Terrain* terrain = nullptr;

  // The ground's height under (x, z), or nothing where it does not reach.
  std::optional<float> heightAt(float x, float z) const;
};
using Shape = std::variant<SphereShape, BoxShape, CapsuleShape, GroundShape>;

// An axis-aligned box around a bounded shape (the broad phase of the step).
struct Bounds {
  Vec3 min, max;
  bool overlaps(const Bounds& o, float slop) const {
    return min.x <= o.max.x + slop && o.min.x <= max.x + slop && min.y <= o.max.y + slop &&
           o.min.y <= max.y + slop && min.z <= o.max.z + slop && o.min.z <= max.z + slop;
  }
};

namespace geometry {

inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Where a ray enters a shape: the distance along the unit direction, and the outward normal there.
struct RayHit {
  float t;
  Vec3 normal;
};
// `d` must be unit. Nothing when the ray starts strictly inside, heads away, or misses.
std::optional<RayHit> rayHit(const Shape& shape, Vec3 origin, Vec3 d);
// A sphere round a bounded shape; nothing for a ground or a shape of numbers that are not finite.
struct Reach {
  Vec3 center;
  float radius = 0;
  // Kept with it, as mayHitWithin reads them on every ray: the sphere made generous enough to cover
  // rayHit's own rounding and grazing tolerance, and the radius squared.
  float grown = 0, radius2 = 0;
};
std::optional<Reach> reachOf(const Shape& shape);
// Whether a ray may enter `shape` no farther than `limit`, from a sphere around it generous enough to
// cover rayHit's own rounding and grazing tolerance: false here is always a miss there. A shape
// without a reach always may.
bool mayHitWithin(const Shape& shape, Vec3 origin, Vec3 d, float limit);
// How far along the ray a reach may begin and still be hit within `limit`.
inline float reachBound(float limit) { return limit + 1e-3f * (1 + std::fabs(limit)); }
// mayHitWithin(r, o, d, limit) with reachBound(limit) given, for a ray that asks many reaches with
// one limit. Inline: every ray asks it of every collider it passes.
inline bool mayHitBefore(const Reach& r, Vec3 o, Vec3 d, float bound) {
  const Vec3 oc = r.center - o;
  const float along = dot(oc, d);
  const float reach = r.grown;
  const float slack = 1e-5f * (oc.lengthSquared() + r.radius2);
  if (along - reach > bound) return false;
  return (oc - d * along).lengthSquared() <= reach * reach + slack;
}
inline bool mayHitWithin(const Reach& r, Vec3 o, Vec3 d, float limit) { return mayHitBefore(r, o, d, reachBound(limit)); }

// A box's own axes in the world: its rotation applied to right, up and forward. Several of a box's
// tests need them, and a box that has not turned since can reuse them.
struct BoxAxes {
  Vec3 axis[3];
};
BoxAxes boxAxes(Quat rotation);

// Where two shapes touch; the normal is unit and points from b towards a.
struct Contact {
  Vec3 point;
  Vec3 normal;
};
// Whether a and b lie within `slop` of each other. Pairs without an exact test (box and capsule
// among themselves) compare bounding spheres; two grounds never touch.
std::optional<Contact> contact(const Shape& a, const Shape& b, float slop);
// contact(box, ground, slop) with boxAxes(box.rotation) given: the same result, bit for bit.
std::optional<Contact> contact(const BoxShape& box, const BoxAxes& axes, const GroundShape& ground, float slop);

// The axis-aligned box around a shape; nothing for a ground, which is unbounded.
std::optional<Bounds> boundsOf(const Shape& shape);
// A box's, with boxAxes(box.rotation) given: the same bounds, bit for bit.
Bounds boundsOf(const BoxShape& box, const BoxAxes& axes);

// A shape's extent along the vertical axis.
struct Span {
  float low, high;
  float middle() const { return (low + high) * 0.5f; }
};
// Nothing for a ground.
std::optional<Span> verticalSpan(const Shape& shape);
// A box's, with boxAxes(box.rotation) given: the same span, bit for bit.
Span verticalSpan(const BoxShape& box, const BoxAxes& axes);
// The span covering both; either may be missing. Inline: the step merges every body's spans.
inline std::optional<Span> merged(std::optional<Span> a, std::optional<Span> b) {
  if (!a || !b) return a ? a : b;
  return Span{std::min(a->low, b->low), std::max(a->high, b->high)};
}

Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b);
// A capsule of end-to-end `height` (caps included) along the unit `axis` through `center`.
CapsuleShape capsuleAlong(Vec3 center, Vec3 axis, float radius, float height);

}  // namespace geometry
}  // namespace hunt
