/*
 * Answers ray, contact and extent questions about shapes by visiting the variant and running a
 * direct calculation for the type it holds. Public rayHit and contact hand over to per-type
 * overloads in the unnamed namespaces; box rays and sphere-box contacts are worked out in the
 * box's own frame, and the results turned back into the world. Capsule tests reduce to spheres and
 * the nearest point of a segment, and the extents and contacts of boxes share the same rotated
 * axes. Nothing is kept between calls, and a ground's terrain is only read through its pointer.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/terrain.h"

namespace hunt {

// With a terrain, `height` is ignored, and a missing answer from the terrain is passed on as
// missing.
std::optional<float> GroundShape::heightAt(float x, float z) const {
  if (terrain) return terrain->heightAt(x, z);
  return height;
}

}  // namespace hunt

namespace hunt::geometry {

namespace {

float component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
// Only one component is assigned, so the other two rely on a default Vec3 being zero.
Vec3 unitAxis(int axis, float sign) {
  Vec3 v;
  (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = sign;
  return v;
}

}  // namespace

// Projects p onto the line and clamps to the ends: for a = (0,0,0), b = (4,0,0), p = (6,3,0) the
// fraction is 24 / 16 = 1.5, clamped to 1, which gives b.
Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.lengthSquared();
  // Ends less than about 1e-6 apart count as one point, which keeps the division below away from
  // zero.
  if (len2 < 1e-12f) return a;
  return a + ab * clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
}

namespace {

// Vertical reach of a box of these (rotated) axes: how far its lowest corner lies below its centre.
float verticalExtent(const Vec3 (&axes)[3], Vec3 halfSize) {
  // For a cube of half size 1 rolled 45 degrees about its forward axis this is 0.707 + 0.707 + 0 =
  // 1.414.
  return std::fabs(axes[0].y) * halfSize.x + std::fabs(axes[1].y) * halfSize.y + std::fabs(axes[2].y) * halfSize.z;
}

// --- Rays --------------------------------------------------------------------------------------
// `d` is unit. Each returns the entry distance and the outward normal there; nothing when the ray
// starts strictly inside, heads away, or misses.

using MaybeRayHit = std::optional<RayHit>;

// Rounding leaves exact tangents a hair either side; this much (relative to the size) still counts.
constexpr float kGraze = 1e-5f;

// With d unit, the distance solves t*t + 2*b*t + c = 0. A unit sphere at the origin, seen from
// (-3,0,0) along +x, gives c = 8, b = -3, disc = 1 and t = 2.
MaybeRayHit rayHit(const SphereShape& s, Vec3 o, Vec3 d) {
  Vec3 oc = o - s.center;
  float r2 = s.radius * s.radius;
  float c = oc.lengthSquared() - r2;
  if (c < 0) return std::nullopt;
  float b = dot(oc, d);
  if (b > 0) return std::nullopt;
  float disc = b * b - c;
  if (disc < -kGraze * r2) return std::nullopt;
  // A slightly negative disc was let through as a graze; without the max its root would be NaN. As
  // b <= 0 and c >= 0 here, t is not negative.
  float t = -b - std::sqrt(std::max(disc, 0.0f));
  // A sphere of radius zero has no surface direction, so its normal faces back along the ray.
  Vec3 n = s.radius > 0 ? (o + d * t - s.center) / s.radius : -d;
  return RayHit{t, n.normalized()};
}

// Slab test in the box's frame: the ray is inside the box from the latest entry into a slab to the
// earliest exit. For half size 1, origin (-3,0.5,0) and direction +x, the x slab gives 2 and 4, so
// the hit is at 2 on the -x face.
MaybeRayHit rayHit(const BoxShape& box, Vec3 o, Vec3 d) {
  Quat inv = box.rotation.inverse();
  Vec3 lo = inv * (o - box.center), ld = inv * d;
  bool inside = true;
  for (int i = 0; i < 3; ++i) inside = inside && std::fabs(component(lo, i)) < component(box.halfSize, i);
  if (inside) return std::nullopt;
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int entryAxis = -1;
  for (int i = 0; i < 3; ++i) {
    float p = component(lo, i), v = component(ld, i), h = component(box.halfSize, i);
    float tolerance = kGraze * (1 + h);
    // Parallel to this pair of faces: dividing by v would blow up, and the slab can only rule the
    // ray out, not bound it.
    if (std::fabs(v) < 1e-9f) {
      if (std::fabs(p) > h + tolerance) return std::nullopt;
      continue;
    }
    float t1 = (-h - p) / v, t2 = (h - p) / v;
    if (t1 > t2) std::swap(t1, t2);
    // The strict comparison keeps the earlier axis on a tie, so a ray into an exact edge takes
    // that axis's normal.
    if (t1 > tmin) tmin = t1, entryAxis = i;
    tmax = std::min(tmax, t2);
  }
  // No entry axis means every direction component was close to zero.
  if (entryAxis < 0 || tmin > tmax + kGraze * (1 + std::fabs(tmax))) return std::nullopt;
  // Within every slab but not strictly inside: the origin is on the surface, heading out or along it.
  if (tmin < -kGraze) return std::nullopt;
  // The ray enters through the face that looks against its direction on that axis.
  Vec3 n = unitAxis(entryAxis, component(ld, entryAxis) > 0 ? -1.0f : 1.0f);
  return RayHit{std::max(tmin, 0.0f), box.rotation * n};
}

// The capsule is a cylinder and two cap spheres; from outside, the nearest entry into any part is the
// entry into the whole.
MaybeRayHit rayHit(const CapsuleShape& c, Vec3 o, Vec3 d) {
  float r2 = c.radius * c.radius;
  // Once the origin is known to be outside the whole capsule, it is outside both cap spheres too.
  if ((o - closestOnSegment(o, c.bottom, c.top)).lengthSquared() < r2) return std::nullopt;
  MaybeRayHit best;
  Vec3 ba = c.top - c.bottom, oa = o - c.bottom;
  float baba = dot(ba, ba);
  if (baba > 1e-12f) {
    float bard = dot(ba, d), baoa = dot(ba, oa), rdoa = dot(d, oa), oaoa = dot(oa, oa);
    float a = baba - bard * bard;
    // A ray nearly parallel to the axis makes `a` vanish; it can then enter only by a cap, and the
    // loop below finds that.
    if (a > 1e-9f * baba) {
      float b = baba * rdoa - baoa * bard;
      float cc = baba * oaoa - baoa * baoa - r2 * baba;
      float h = b * b - a * cc;
      // h carries a factor of baba squared, so the tolerance is scaled by it to stay relative to
      // the radius.
      if (h >= -kGraze * baba * baba * r2) {
        float t = (-b - std::sqrt(std::max(h, 0.0f))) / a;
        // Position along the axis times its length squared: on a segment of length 2, a hit
        // halfway up has y = 2 of baba = 4. Outside 0..baba the hit lies on the endless cylinder
        // only.
        float y = baoa + t * bard;
        if (t >= 0 && y >= 0 && y <= baba)
          best = RayHit{t, ((oa + d * t - ba * (y / baba)) / std::max(c.radius, 1e-12f)).normalized()};
      }
    }
  }
  for (Vec3 end : {c.bottom, c.top})
    if (MaybeRayHit cap = rayHit(SphereShape{end, c.radius}, o, d); cap && (!best || cap->t < best->t)) best = cap;
  return best;
}

// Flat ground from o.y = 10 with d.y = -0.5 and height 0 is hit at 20. Level and rising rays are
// refused first, which also keeps d.y from being zero in the division.
MaybeRayHit rayHit(const GroundShape& g, Vec3 o, Vec3 d) {
  if (g.terrain) {
    std::optional<Terrain::Hit> hit = g.terrain->raycast(o, d, std::numeric_limits<float>::infinity());
    if (!hit) return std::nullopt;
    return RayHit{hit->distance, hit->normal};
  }
  if (o.y < g.height || d.y >= 0) return std::nullopt;
  return RayHit{(g.height - o.y) / d.y, Vec3::up()};
}

}  // namespace

// The overload must match the held type exactly. A type added to Shape without one would convert
// back to Shape and call this function without end.
MaybeRayHit rayHit(const Shape& shape, Vec3 o, Vec3 d) {
  return std::visit([&](const auto& s) { return rayHit(s, o, d); }, shape);
}

namespace {

// --- Contacts ----------------------------------------------------------------------------------
// touch(a, b): whether a and b are within `slop` of each other; the normal points from b towards a.

using MaybeContact = std::optional<Contact>;

// The point lies on b's surface. Coincident centres have no direction between them, so up is used.
MaybeContact touch(const SphereShape& a, const SphereShape& b, float slop) {
  Vec3 d = a.center - b.center;
  float dist = d.length();
  if (dist > a.radius + b.radius + slop) return std::nullopt;
  Vec3 n = dist > 1e-6f ? d / dist : Vec3::up();
  return Contact{b.center + n * b.radius, n};
}

MaybeContact touch(const SphereShape& a, const BoxShape& b, float slop) {
  Vec3 local = b.rotation.inverse() * (a.center - b.center);
  Vec3 h = b.halfSize;
  // The point of the box nearest the centre; it equals `local` when the centre is inside, which
  // leaves `off` zero.
  Vec3 q{clamp(local.x, -h.x, h.x), clamp(local.y, -h.y, h.y), clamp(local.z, -h.z, h.z)};
  Vec3 off = local - q;
  float dist = off.length();
  if (dist > a.radius + slop) return std::nullopt;
  Vec3 n;
  if (dist > 1e-6f) {
    n = off / dist;
  } else {
    // The centre is inside the box: out through the nearest face.
    int axis = 0;
    // Picks the axis with the smallest gap to its face: half size (2,1,1) and centre (1.8,0,0)
    // leave gaps 0.2, 1 and 1, so x.
    for (int i = 1; i < 3; ++i)
      if (component(h, i) - std::fabs(component(local, i)) < component(h, axis) - std::fabs(component(local, axis)))
        axis = i;
    float sign = component(local, axis) < 0 ? -1.0f : 1.0f;
    n = unitAxis(axis, sign);
    Vec3 onFace = unitAxis(axis, 1);
    // Moves only the chosen component onto the face, here from 1.8 to 2; the other two stay under
    // the centre.
    q = q + onFace * (sign * component(h, axis) - component(q, axis));
  }
  return Contact{b.center + b.rotation * q, b.rotation * n};
}

MaybeContact touch(const SphereShape& a, const CapsuleShape& b, float slop) {
  return touch(a, SphereShape{closestOnSegment(a.center, b.bottom, b.top), b.radius}, slop);
}

// The ground is sampled only beneath the centre, and the normal is up whatever the slope.
MaybeContact touch(const SphereShape& a, const GroundShape& g, float slop) {
  std::optional<float> h = g.heightAt(a.center.x, a.center.z);
  if (!h || a.center.y - a.radius > *h + slop) return std::nullopt;
  return Contact{{a.center.x, *h, a.center.z}, Vec3::up()};
}

MaybeContact touch(const BoxShape& a, const GroundShape& g, float slop) { return contact(a, boxAxes(a.rotation), g, slop); }

MaybeContact touch(const CapsuleShape& a, const GroundShape& g, float slop) {
  // A capsule lying level touches under its middle; otherwise tiny tilts would make the contact
  // jump from end to end.
  Vec3 low = std::fabs(a.bottom.y - a.top.y) < 1e-4f ? (a.bottom + a.top) * 0.5f
                                                      : (a.bottom.y < a.top.y ? a.bottom : a.top);
  std::optional<float> h = g.heightAt(low.x, low.z);
  if (!h || std::min(a.bottom.y, a.top.y) - a.radius > *h + slop) return std::nullopt;
  return Contact{{low.x, *h, low.z}, Vec3::up()};
}

// Needed for touchShapes to compile: without it two grounds would fall through to bounds(), which
// has no ground overload.
MaybeContact touch(const GroundShape&, const GroundShape&, float) { return std::nullopt; }

// Pairs without an exact test (box and capsule among themselves) compare bounding spheres.
SphereShape bounds(const BoxShape& b) { return {b.center, b.halfSize.length()}; }
SphereShape bounds(const CapsuleShape& c) { return {(c.bottom + c.top) * 0.5f, (c.top - c.bottom).length() * 0.5f + c.radius}; }

// The choice is made at compile time: the test as written, the swapped test, or bounding spheres.
// A new exact touch overload is therefore picked up without changes here.
template <class A, class B>
MaybeContact touchShapes(const A& a, const B& b, float slop) {
  if constexpr (requires { touch(a, b, slop); }) {
    return touch(a, b, slop);
  } else if constexpr (requires { touch(b, a, slop); }) {
    MaybeContact c = touch(b, a, slop);
    // The swapped test's normal points towards b, so it is turned round; the point stays where
    // that test put it.
    if (c) c->normal = -c->normal;
    return c;
  } else {
    return touch(bounds(a), bounds(b), slop);
  }
}

}  // namespace

MaybeContact contact(const Shape& a, const Shape& b, float slop) {
  return std::visit([slop](const auto& x, const auto& y) { return touchShapes(x, y, slop); }, a, b);
}

// The box's axes are given, for its reach down and for its lowest corner.
MaybeContact contact(const BoxShape& a, const BoxAxes& given, const GroundShape& g, float slop) {
  const Vec3(&axes)[3] = given.axis;
  float extent = verticalExtent(axes, a.halfSize);
  // Height is taken under the centre and reused for the point, even though the point's x and z are
  // the corner's.
  std::optional<float> h = g.heightAt(a.center.x, a.center.z);
  if (!h || a.center.y - extent > *h + slop) return std::nullopt;
  // The lowest corner; axes lying flat contribute their middle, so a box flat on a face touches at
  // the middle of that face.
  Vec3 corner = a.center;
  for (int i = 0; i < 3; ++i) {
    const Vec3 axis = axes[i];
    // Steps against each axis's vertical direction, so every step lowers the corner.
    if (std::fabs(axis.y) > 1e-4f) corner -= axis * (component(a.halfSize, i) * (axis.y > 0 ? 1.0f : -1.0f));
  }
  return Contact{{corner.x, *h, corner.z}, Vec3::up()};
}

// --- Bounding boxes (the broad phase) -----------------------------------------------------------

BoxAxes boxAxes(Quat r) { return {{r * Vec3::right(), r * Vec3::up(), r * Vec3::forward()}}; }

// Adds up how far each half axis reaches along x, y and z. Half size (2,1,1) turned a quarter
// about the vertical gives reach (1,1,2).
Bounds boundsOf(const BoxShape& b, const BoxAxes& axes) {
  Vec3 e{};
  for (int i = 0; i < 3; ++i) {
    Vec3 a = axes.axis[i] * component(b.halfSize, i);
    e += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
  }
  return Bounds{b.center - e, b.center + e};
}

// Grounds are unbounded and never enter the broad phase.
std::optional<Bounds> boundsOf(const Shape& shape) {
  struct Visit {
    std::optional<Bounds> operator()(const SphereShape& s) const {
      Vec3 r{s.radius, s.radius, s.radius};
      return Bounds{s.center - r, s.center + r};
    }
    std::optional<Bounds> operator()(const BoxShape& b) const { return boundsOf(b, boxAxes(b.rotation)); }
    std::optional<Bounds> operator()(const CapsuleShape& c) const {
      Vec3 r{c.radius, c.radius, c.radius};
      // Taken per component, since `bottom` and `top` may be in either order on each axis.
      Vec3 lo{std::min(c.bottom.x, c.top.x), std::min(c.bottom.y, c.top.y), std::min(c.bottom.z, c.top.z)};
      Vec3 hi{std::max(c.bottom.x, c.top.x), std::max(c.bottom.y, c.top.y), std::max(c.bottom.z, c.top.z)};
      return Bounds{lo - r, hi + r};
    }
    std::optional<Bounds> operator()(const GroundShape&) const { return std::nullopt; }
  };
  return std::visit(Visit{}, shape);
}

// --- Vertical spans ----------------------------------------------------------------------------

Span verticalSpan(const BoxShape& b, const BoxAxes& axes) {
  float e = verticalExtent(axes.axis, b.halfSize);
  return Span{b.center.y - e, b.center.y + e};
}

std::optional<Span> verticalSpan(const Shape& shape) {
  struct Visit {
    std::optional<Span> operator()(const SphereShape& s) const { return Span{s.center.y - s.radius, s.center.y + s.radius}; }
    std::optional<Span> operator()(const BoxShape& b) const { return verticalSpan(b, boxAxes(b.rotation)); }
    std::optional<Span> operator()(const CapsuleShape& c) const {
      return Span{std::min(c.bottom.y, c.top.y) - c.radius, std::max(c.bottom.y, c.top.y) + c.radius};
    }
    std::optional<Span> operator()(const GroundShape&) const { return std::nullopt; }
  };
  return std::visit(Visit{}, shape);
}


CapsuleShape capsuleAlong(Vec3 center, Vec3 axis, float radius, float height) {
  // Height 2 with radius 0.5 puts the cap centres 0.5 from the middle. A height below the diameter
  // gives 0: a sphere, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  return {center - axis * half, center + axis * half, radius};
}


std::optional<Reach> reachOf(const Shape& shape) {
  Reach r;
  if (const auto* s = std::get_if<SphereShape>(&shape)) {
    r = {s->center, s->radius};
  } else if (const auto* b = std::get_if<BoxShape>(&shape)) {
    r = {b->center, b->halfSize.length()};
  } else if (const auto* c = std::get_if<CapsuleShape>(&shape)) {
    // Trees and animals' bodies are capsules: most rays pass far from them.
    r = {(c->bottom + c->top) * 0.5f, (c->top - c->bottom).length() * 0.5f + c->radius};
  } else {
    return std::nullopt;
  }
  // Without a reach the quick test answers "may hit", so odd numbers are left to rayHit to decide.
  if (!isFinite(r.center) || !std::isfinite(r.radius)) return std::nullopt;
  // Radius 2 grows to 2.021, while radius2 is taken from the radius before growing.
  r.grown = r.radius * 1.01f + 1e-3f;
  r.radius2 = r.radius * r.radius;
  return r;
}

// Works the reach out afresh on each call; code asking about one shape often can keep reachOf's
// result and use the Reach overload.
bool mayHitWithin(const Shape& shape, Vec3 o, Vec3 d, float limit) {
  std::optional<Reach> r = reachOf(shape);
  return !r || mayHitWithin(*r, o, d, limit);
}

}  // namespace hunt::geometry
