#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <unordered_set>

// Sections: shape geometry (rays, contacts, spans) · colliders · rigid bodies · character controller ·
// physics world queries · the physics step · registration.

namespace hunt {

namespace {

// ================================================================================================
// Shape geometry
// ================================================================================================

bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
Vec3 unitAxis(int axis, float sign) {
  Vec3 v;
  (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = sign;
  return v;
}

Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.lengthSquared();
  if (len2 < 1e-12f) return a;
  return a + ab * clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Vertical reach of a box: how far its lowest corner lies below its centre.
float boxVerticalExtent(const BoxShape& b) {
  Quat r = b.rotation;
  return std::fabs((r * Vec3::right()).y) * b.halfSize.x + std::fabs((r * Vec3::up()).y) * b.halfSize.y +
         std::fabs((r * Vec3::forward()).y) * b.halfSize.z;
}

// --- Rays --------------------------------------------------------------------------------------
// `d` is unit. Each returns the entry distance and the outward normal there; nothing when the ray
// starts strictly inside, heads away, or misses.

struct RayHit {
  float t;
  Vec3 normal;
};
using MaybeRayHit = std::optional<RayHit>;

// Rounding leaves exact tangents a hair either side; this much (relative to the size) still counts.
constexpr float kGraze = 1e-5f;

MaybeRayHit rayHit(const SphereShape& s, Vec3 o, Vec3 d) {
  Vec3 oc = o - s.center;
  float r2 = s.radius * s.radius;
  float c = oc.lengthSquared() - r2;
  if (c < 0) return std::nullopt;
  float b = dot(oc, d);
  if (b > 0) return std::nullopt;
  float disc = b * b - c;
  if (disc < -kGraze * r2) return std::nullopt;
  float t = -b - std::sqrt(std::max(disc, 0.0f));
  Vec3 n = s.radius > 0 ? (o + d * t - s.center) / s.radius : -d;
  return RayHit{t, n.normalized()};
}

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
    if (std::fabs(v) < 1e-9f) {
      if (std::fabs(p) > h + tolerance) return std::nullopt;
      continue;
    }
    float t1 = (-h - p) / v, t2 = (h - p) / v;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) tmin = t1, entryAxis = i;
    tmax = std::min(tmax, t2);
  }
  if (entryAxis < 0 || tmin > tmax + kGraze * (1 + std::fabs(tmax))) return std::nullopt;
  // Within every slab but not strictly inside: the origin is on the surface, heading out or along it.
  if (tmin < -kGraze) return std::nullopt;
  Vec3 n = unitAxis(entryAxis, component(ld, entryAxis) > 0 ? -1.0f : 1.0f);
  return RayHit{std::max(tmin, 0.0f), box.rotation * n};
}

// The capsule is a cylinder and two cap spheres; from outside, the nearest entry into any part is the
// entry into the whole.
MaybeRayHit rayHit(const CapsuleShape& c, Vec3 o, Vec3 d) {
  float r2 = c.radius * c.radius;
  if ((o - closestOnSegment(o, c.bottom, c.top)).lengthSquared() < r2) return std::nullopt;
  MaybeRayHit best;
  Vec3 ba = c.top - c.bottom, oa = o - c.bottom;
  float baba = dot(ba, ba);
  if (baba > 1e-12f) {
    float bard = dot(ba, d), baoa = dot(ba, oa), rdoa = dot(d, oa), oaoa = dot(oa, oa);
    float a = baba - bard * bard;
    if (a > 1e-9f * baba) {
      float b = baba * rdoa - baoa * bard;
      float cc = baba * oaoa - baoa * baoa - r2 * baba;
      float h = b * b - a * cc;
      if (h >= -kGraze * baba * baba * r2) {
        float t = (-b - std::sqrt(std::max(h, 0.0f))) / a;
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

MaybeRayHit rayHit(const GroundShape& g, Vec3 o, Vec3 d) {
  if (o.y < g.height || d.y >= 0) return std::nullopt;
  return RayHit{(g.height - o.y) / d.y, Vec3::up()};
}

MaybeRayHit rayHit(const Shape& shape, Vec3 o, Vec3 d) {
  return std::visit([&](const auto& s) { return rayHit(s, o, d); }, shape);
}

// --- Contacts ----------------------------------------------------------------------------------
// touch(a, b): whether a and b are within `slop` of each other; the normal points from b towards a.

struct Contact {
  Vec3 point;
  Vec3 normal;
};
using MaybeContact = std::optional<Contact>;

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
    for (int i = 1; i < 3; ++i)
      if (component(h, i) - std::fabs(component(local, i)) < component(h, axis) - std::fabs(component(local, axis)))
        axis = i;
    float sign = component(local, axis) < 0 ? -1.0f : 1.0f;
    n = unitAxis(axis, sign);
    Vec3 onFace = unitAxis(axis, 1);
    q = q + onFace * (sign * component(h, axis) - component(q, axis));
  }
  return Contact{b.center + b.rotation * q, b.rotation * n};
}

MaybeContact touch(const SphereShape& a, const CapsuleShape& b, float slop) {
  return touch(a, SphereShape{closestOnSegment(a.center, b.bottom, b.top), b.radius}, slop);
}

MaybeContact touch(const SphereShape& a, const GroundShape& g, float slop) {
  if (a.center.y - a.radius > g.height + slop) return std::nullopt;
  return Contact{{a.center.x, g.height, a.center.z}, Vec3::up()};
}

MaybeContact touch(const BoxShape& a, const GroundShape& g, float slop) {
  float extent = boxVerticalExtent(a);
  if (a.center.y - extent > g.height + slop) return std::nullopt;
  // The lowest corner; axes lying flat contribute their middle, so a box flat on a face touches at
  // the middle of that face.
  Vec3 corner = a.center;
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int i = 0; i < 3; ++i) {
    Vec3 axis = a.rotation * axes[i];
    if (std::fabs(axis.y) > 1e-4f) corner -= axis * (component(a.halfSize, i) * (axis.y > 0 ? 1.0f : -1.0f));
  }
  return Contact{{corner.x, g.height, corner.z}, Vec3::up()};
}

MaybeContact touch(const CapsuleShape& a, const GroundShape& g, float slop) {
  if (std::min(a.bottom.y, a.top.y) - a.radius > g.height + slop) return std::nullopt;
  Vec3 low = std::fabs(a.bottom.y - a.top.y) < 1e-4f ? (a.bottom + a.top) * 0.5f
                                                      : (a.bottom.y < a.top.y ? a.bottom : a.top);
  return Contact{{low.x, g.height, low.z}, Vec3::up()};
}

MaybeContact touch(const GroundShape&, const GroundShape&, float) { return std::nullopt; }

// Pairs without an exact test (box and capsule among themselves) compare bounding spheres.
SphereShape bounds(const BoxShape& b) { return {b.center, b.halfSize.length()}; }
SphereShape bounds(const CapsuleShape& c) { return {(c.bottom + c.top) * 0.5f, (c.top - c.bottom).length() * 0.5f + c.radius}; }

template <class A, class B>
MaybeContact touchShapes(const A& a, const B& b, float slop) {
  if constexpr (requires { touch(a, b, slop); }) {
    return touch(a, b, slop);
  } else if constexpr (requires { touch(b, a, slop); }) {
    MaybeContact c = touch(b, a, slop);
    if (c) c->normal = -c->normal;
    return c;
  } else {
    return touch(bounds(a), bounds(b), slop);
  }
}

MaybeContact contact(const Shape& a, const Shape& b, float slop) {
  return std::visit([slop](const auto& x, const auto& y) { return touchShapes(x, y, slop); }, a, b);
}

// --- Bounding boxes (the broad phase) -----------------------------------------------------------

// Grounds are unbounded and never enter the broad phase.
std::optional<Bounds> boundsOf(const Shape& shape) {
  struct Visit {
    std::optional<Bounds> operator()(const SphereShape& s) const {
      Vec3 r{s.radius, s.radius, s.radius};
      return Bounds{s.center - r, s.center + r};
    }
    std::optional<Bounds> operator()(const BoxShape& b) const {
      Vec3 e{};
      const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
      for (int i = 0; i < 3; ++i) {
        Vec3 a = b.rotation * axes[i] * component(b.halfSize, i);
        e += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
      }
      return Bounds{b.center - e, b.center + e};
    }
    std::optional<Bounds> operator()(const CapsuleShape& c) const {
      Vec3 r{c.radius, c.radius, c.radius};
      Vec3 lo{std::min(c.bottom.x, c.top.x), std::min(c.bottom.y, c.top.y), std::min(c.bottom.z, c.top.z)};
      Vec3 hi{std::max(c.bottom.x, c.top.x), std::max(c.bottom.y, c.top.y), std::max(c.bottom.z, c.top.z)};
      return Bounds{lo - r, hi + r};
    }
    std::optional<Bounds> operator()(const GroundShape&) const { return std::nullopt; }
  };
  return std::visit(Visit{}, shape);
}

// --- Vertical spans ----------------------------------------------------------------------------

struct Span {
  float low, high;
  float middle() const { return (low + high) * 0.5f; }
};

std::optional<Span> verticalSpan(const Shape& shape) {
  struct Visit {
    std::optional<Span> operator()(const SphereShape& s) const { return Span{s.center.y - s.radius, s.center.y + s.radius}; }
    std::optional<Span> operator()(const BoxShape& b) const {
      float e = boxVerticalExtent(b);
      return Span{b.center.y - e, b.center.y + e};
    }
    std::optional<Span> operator()(const CapsuleShape& c) const {
      return Span{std::min(c.bottom.y, c.top.y) - c.radius, std::max(c.bottom.y, c.top.y) + c.radius};
    }
    std::optional<Span> operator()(const GroundShape&) const { return std::nullopt; }
  };
  return std::visit(Visit{}, shape);
}

std::optional<Span> merged(std::optional<Span> a, std::optional<Span> b) {
  if (!a || !b) return a ? a : b;
  return Span{std::min(a->low, b->low), std::max(a->high, b->high)};
}

// Vertical span of the colliders a body moves (the entries at `indices`), each shape as `shapeOf`
// gives it.
template <class Entries, class ShapeOf>
std::optional<Span> bodySpan(std::span<const size_t> indices, const Entries& entries, ShapeOf&& shapeOf) {
  std::optional<Span> span;
  for (size_t i : indices) span = merged(span, verticalSpan(shapeOf(entries[i])));
  return span;
}

std::string sizeProblem(const char* field, float value) {
  if (value >= 0) return {};
  return std::string(field) + " " + formatNumber(value) + " is not a size of 0 or more; its magnitude is used";
}

CapsuleShape capsuleAlong(Vec3 center, Vec3 axis, float radius, float height) {
  float half = std::max(0.0f, height * 0.5f - radius);
  return {center - axis * half, center + axis * half, radius};
}

}  // namespace

// ================================================================================================
// Colliders
// ================================================================================================

Rigidbody* Collider::findRigidbody() const {
  for (SceneObject* o = &object(); o; o = o->parent())
    if (Rigidbody* body = o->getComponent<Rigidbody>()) return body;
  return nullptr;
}

void Collider::forgetBodyLinks(SceneObject& object) {
  for (const auto& c : object.components())
    if (c->is<Collider>()) kindCast<Collider>(c.get())->bodyLink_.valid = false;
  for (SceneObject* child : object.children()) forgetBodyLinks(*child);
}

// The link is kept only for colliders on active objects: there every body at or above has been
// created, so its joining and leaving the physics world is what changes the answer. On an inactive
// object a body may be added without being created; the walk is cheap enough there.
Rigidbody* Collider::attachedRigidbody() const {
  if (!object().activeInHierarchy()) return findRigidbody();
  BodyLink& link = bodyLink_;
  const std::uint64_t hierarchy = transform().hierarchyVersion();
  if (!link.valid || link.hierarchyVersion != hierarchy || (link.body.wasSet() && !link.body)) {
    link.body = findRigidbody();
    link.hierarchyVersion = hierarchy;
    link.valid = true;
  }
  return link.body.get();
}

const Shape& Collider::cachedShape() const {
  ShapeCache& cache = shapeCache_;
  const ShapeInputs inputs = shapeInputs();
  // Bitwise, so a field holding NaN or -0 is not taken for another value.
  bool same = cache.valid && cache.hierarchyVersion == transform().hierarchyVersion() &&
              std::memcmp(&cache.inputs, &inputs, sizeof inputs) == 0;
  size_t depth = 0;
  for (const Transform* t = &transform(); same && t; t = t->parent(), ++depth)
    same = depth < cache.depth && cache.chain[depth] == std::pair{t, t->localVersion()};
  if (same && depth == cache.depth) return cache.shape;
  cache.shape = worldShape();
  cache.inputs = inputs;
  cache.hierarchyVersion = transform().hierarchyVersion();
  cache.depth = 0;
  cache.valid = true;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (cache.depth == kCachedDepth) {
      cache.valid = false;  // too deep to keep: worked out on every call
      break;
    }
    cache.chain[cache.depth++] = {t, t->localVersion()};
  }
  return cache.shape;
}

void Collider::onCreate() {
  World& w = world();
  std::string where = typeName() + " on " + object().path();
  if (std::string problem = fieldProblem(); !problem.empty()) w.diagnose(where + ": " + problem);
  if (PhysicsWorld* physics = w.system<PhysicsWorld>())
    physics->add(*this);
  else
    w.diagnoseOnce("physics: no physics world", where + ": this world has no physics; colliders are ignored");
}

void Collider::onDestroy() {
  if (PhysicsWorld* physics = world().system<PhysicsWorld>()) physics->remove(*this);
}

float Collider::radiusScale() const {
  Vec3 s = absolute(transform().lossyScale());
  return std::max({s.x, s.y, s.z});
}

Shape SphereCollider::worldShape() const {
  return SphereShape{transform().transformPoint(center), std::fabs(radius) * radiusScale()};
}

std::string SphereCollider::fieldProblem() const { return sizeProblem("radius", radius); }

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius).field("isTrigger", &Collider::isTrigger);
}

Shape BoxCollider::worldShape() const {
  return BoxShape{transform().transformPoint(center), transform().rotation(),
                  absolute(scale(size, transform().lossyScale())) * 0.5f};
}

std::string BoxCollider::fieldProblem() const {
  if (size.x >= 0 && size.y >= 0 && size.z >= 0) return {};
  return "size " + formatVec3(size) + " has a negative edge; its magnitude is used";
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("isTrigger", &Collider::isTrigger);
}

Shape CapsuleCollider::worldShape() const {
  Vec3 s = absolute(transform().lossyScale());
  return capsuleAlong(transform().transformPoint(center), transform().up(), std::fabs(radius) * std::max(s.x, s.z),
                      std::fabs(height) * s.y);
}

std::string CapsuleCollider::fieldProblem() const {
  std::string problem = sizeProblem("radius", radius);
  return problem.empty() ? sizeProblem("height", height) : problem;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("isTrigger", &Collider::isTrigger);
}

Shape GroundCollider::worldShape() const { return GroundShape{transform().position().y}; }

void GroundCollider::reflect(TypeBuilder<GroundCollider>& t) { t.field("isTrigger", &Collider::isTrigger); }

// ================================================================================================
// Rigid bodies
// ================================================================================================

// The colliders it moves are those at and below its object, so only they look again.
void Rigidbody::onCreate() {
  Collider::forgetBodyLinks(object());
  if (PhysicsWorld* physics = world().system<PhysicsWorld>()) physics->add(*this);
}

void Rigidbody::onDestroy() {
  Collider::forgetBodyLinks(object());
  if (PhysicsWorld* physics = world().system<PhysicsWorld>()) physics->remove(*this);
}

float Rigidbody::usableMass() {
  if (mass > 0 && std::isfinite(mass)) return mass;
  if (World* w = object().world()) {
    std::string where = "Rigidbody on " + object().path();
    w->diagnoseOnce(where + "|mass", where + ": mass " + formatNumber(mass) + " is not above 0; 1 is used");
  }
  return 1;
}

bool Rigidbody::refuseNonFinite(Vec3 v, const char* what) {
  if (isFinite(v)) return false;
  if (World* w = object().world()) {
    std::string where = "Rigidbody on " + object().path();
    w->diagnoseOnce(where + "|" + what, where + ": refused a " + what + " that is not a finite vector");
  }
  return true;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (isKinematic || refuseNonFinite(force, "force")) return;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / usableMass(); break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force / usableMass(); break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic || refuseNonFinite(torque, "torque")) return;
  switch (mode) {
    case ForceMode::Force: pendingAngularAcceleration_ += torque / usableMass(); break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularVelocity += torque / usableMass(); break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
  }
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("drag", &Rigidbody::drag);
}

// ================================================================================================
// Character controller
// ================================================================================================

Shape CharacterController::worldShape() const {
  Vec3 s = absolute(transform().lossyScale());
  return capsuleAlong(transform().transformPoint(center), Vec3::up(), std::fabs(radius) * std::max(s.x, s.z),
                      std::fabs(height) * s.y);
}

std::string CharacterController::fieldProblem() const {
  std::string problem = sizeProblem("radius", radius);
  return problem.empty() ? sizeProblem("height", height) : problem;
}

void CharacterController::move(Vec3 delta) {
  World* w = object().world();
  if (!w) return;
  std::string where = "CharacterController on " + object().path();
  if (!isActiveAndEnabled()) {
    w->diagnoseOnce(where + "|inactive", where + ": move on a disabled or inactive controller does nothing");
    return;
  }
  if (!isFinite(delta)) {
    w->diagnoseOnce(where + "|move", where + ": refused a move that is not a finite vector");
    return;
  }
  Transform& t = transform();
  Vec3 start = t.position();
  Vec3 end = start + delta;
  grounded_ = false;
  PhysicsWorld* physics = w->system<PhysicsWorld>();
  std::optional<Span> span = verticalSpan(worldShape());
  if (physics && span) {
    if (std::optional<float> ground = physics->groundHeightBelow({start.x, span->middle(), start.z})) {
      float low = span->low + delta.y;
      if (low <= *ground + PhysicsWorld::kContactSlop) {
        end.y += std::max(0.0f, *ground - low);
        grounded_ = true;
      }
    }
  }
  t.setPosition(end);
  double dt = w->time().deltaTime;
  velocity_ = dt > 0 ? (end - start) / static_cast<float>(dt) : Vec3{};
}

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  t.field("center", &CharacterController::center)
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height);
}

// ================================================================================================
// Physics world: membership and queries
// ================================================================================================

// A collider joins once, when created, and is never given a second serial.
void PhysicsWorld::add(Collider& collider) {
  if (collider.serial_ != 0) return;
  collider.serial_ = ++nextSerial_;
  collider.joined_ = true;
  colliders_.emplace_back(&collider);
  if (dynamic_cast<GroundCollider*>(&collider)) grounds_.emplace_back(&collider);
}

// A leaving collider is only marked: every walk skips it, and the next step drops it from the lists,
// so a scene of many colliders is torn down in linear time. Contacts are kept by serial, which no
// later collider reuses, so its pairs are simply never seen again.
void PhysicsWorld::remove(Collider& collider) { collider.joined_ = false; }

void PhysicsWorld::dropLeavers() {
  std::erase_if(colliders_, [](const Collider* c) { return !c->joined_ || !c->alive(); });
  std::erase_if(grounds_, [](const Collider* c) { return !c->joined_ || !c->alive(); });
  std::erase_if(bodies_, [](const Rigidbody* b) { return !b->joined_ || !b->alive(); });
}

void PhysicsWorld::add(Rigidbody& body) {
  if (body.joined_) return;
  body.joined_ = true;
  bodies_.emplace_back(&body);
}

// Marked only, as a leaving collider is.
void PhysicsWorld::remove(Rigidbody& body) { body.joined_ = false; }

bool PhysicsWorld::inMask(const Collider& collider, LayerMask mask) const {
  int layer = collider.object().layer();
  LayerMask bit = layerBit(layer);
  if (bit == 0) {
    std::string where = collider.object().path();
    world_->diagnoseOnce("physics layer|" + where,
                         "object " + where + ": layer " + std::to_string(layer) +
                             " is outside 0 to 31; queries never see its colliders");
  }
  return (mask & bit) != 0;
}

template <class F>
void PhysicsWorld::forEachQueryable(LayerMask mask, TriggerQuery triggers, F&& visit) const {
  for (Collider* c : colliders_) {
    if (!c->joined_ || !c->isActiveAndEnabled()) continue;
    if (c->isTrigger && triggers == TriggerQuery::Ignore) continue;
    if (inMask(*c, mask)) visit(*c);
  }
}

namespace {

// Whether a ray may enter `shape` no farther than `limit`, from a sphere around it that is generous
// enough to cover rayHit's own rounding and grazing tolerance: a false here is always a miss there.
// Capsules and grounds are always tried.
bool mayHitWithin(const Shape& shape, Vec3 o, Vec3 d, float limit) {
  Vec3 center;
  float radius = 0;
  if (const auto* s = std::get_if<SphereShape>(&shape)) {
    center = s->center;
    radius = s->radius;
  } else if (const auto* b = std::get_if<BoxShape>(&shape)) {
    center = b->center;
    radius = b->halfSize.length();
  } else {
    return true;
  }
  if (!isFinite(center) || !std::isfinite(radius)) return true;
  const Vec3 oc = center - o;
  const float along = dot(oc, d);
  const float reach = radius * 1.01f + 1e-3f;
  const float slack = 1e-5f * (oc.lengthSquared() + radius * radius);
  if (along - reach > limit + 1e-3f * (1 + std::fabs(limit))) return false;
  return (oc - d * along).lengthSquared() <= reach * reach + slack;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 TriggerQuery triggers) const {
  std::vector<RaycastHit> hits;
  Vec3 d = direction.normalized();
  if (!isFinite(origin) || d == Vec3{}) return hits;
  forEachQueryable(mask, triggers, [&](Collider& c) {
    MaybeRayHit hit = rayHit(c.cachedShape(), origin, d);
    if (hit && hit->t <= maxDistance)
      hits.push_back({origin + d * hit->t, hit->normal, hit->t, &c, &c.object(), c.attachedRigidbody()});
  });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// The first of the nearest, in creation order, as raycastAll would list it; only the winner's body
// is looked up.
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers) const {
  Vec3 d = direction.normalized();
  if (!isFinite(origin) || d == Vec3{}) return std::nullopt;
  Collider* best = nullptr;
  RayHit bestHit{};
  forEachQueryable(mask, triggers, [&](Collider& c) {
    const Shape& shape = c.cachedShape();
    const float limit = best ? bestHit.t : maxDistance;
    if (!mayHitWithin(shape, origin, d, limit)) return;
    MaybeRayHit hit = rayHit(shape, origin, d);
    if (hit && hit->t <= maxDistance && (!best || hit->t < bestHit.t)) {
      best = &c;
      bestHit = *hit;
    }
  });
  if (!best) return std::nullopt;
  return RaycastHit{origin + d * bestHit.t, bestHit.normal, bestHit.t, best, &best->object(), best->attachedRigidbody()};
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   TriggerQuery triggers) const {
  std::vector<Collider*> found;
  if (!isFinite(center) || !(radius >= 0)) return found;
  const Shape query = SphereShape{center, radius};
  forEachQueryable(mask, triggers, [&](Collider& c) {
    if (contact(c.cachedShape(), query, 0)) found.push_back(&c);
  });
  return found;
}

std::optional<float> PhysicsWorld::groundHeightBelow(Vec3 point) const {
  std::optional<float> best;
  for (Collider* c : grounds_) {
    if (!c->joined_ || c->isTrigger || !c->isActiveAndEnabled()) continue;
    const auto* ground = std::get_if<GroundShape>(&c->cachedShape());
    if (ground && ground->height <= point.y + kContactSlop && (!best || ground->height > *best)) best = ground->height;
  }
  return best;
}

// ================================================================================================
// The physics step
// ================================================================================================

// One picture of the solid colliders serves the whole step: gathered once, each body's own entries
// and the grounds indexed once, and only the shapes refreshed (from the colliders' caches) before the
// collisions are raised.
void PhysicsWorld::physicsStep(World&) {
  dropLeavers();
  const float dt = static_cast<float>(Time::kFixedStep);
  gatherSolidEntries();
  indexEntries();
  for (size_t k = 0; k < bodies_.size(); ++k) {
    Rigidbody* body = bodies_[k];
    if (!body->joined_ || !body->isActiveAndEnabled()) continue;
    if (body->isKinematic) {
      body->pendingAcceleration_ = body->pendingAngularAcceleration_ = body->contactVelocity_ = Vec3{};
      continue;
    }
    const std::span<const size_t> own(ownEntries_.data() + ownStart_[k], ownStart_[k + 1] - ownStart_[k]);
    // Where the body stood before it moved decides which ground it is above.
    std::optional<Span> span = bodySpan(own, entries_, [](const Entry& e) -> const Shape& { return e.shape; });
    float midBefore = span ? span->middle() : body->transform().position().y;
    integrate(*body, dt);
    restOnGround(*body, own, midBefore);
  }
  for (Entry& e : entries_) e.shape = e.collider->cachedShape();
  raiseCollisions();
}

void PhysicsWorld::gatherSolidEntries() {
  entries_.clear();
  for (Collider* c : colliders_) {
    if (!c->joined_ || c->isTrigger || !c->isActiveAndEnabled()) continue;
    Rigidbody* body = c->attachedRigidbody();
    if (body && !body->isActiveAndEnabled()) body = nullptr;
    entries_.push_back({c, body, c->cachedShape()});
  }
}

// Each body's entries in entry order, by the body's place in bodies_, and the ground entries.
void PhysicsWorld::indexEntries() {
  for (size_t k = 0; k < bodies_.size(); ++k)
    bodies_[k]->stepSlot_ = k;
  auto slotOf = [&](const Rigidbody* body) -> size_t {
    if (!body || body->stepSlot_ >= bodies_.size() || bodies_[body->stepSlot_] != body) return bodies_.size();
    return body->stepSlot_;
  };
  ownStart_.assign(bodies_.size() + 2, 0);
  groundEntries_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    ++ownStart_[slotOf(entries_[i].body) + 1];
    if (std::holds_alternative<GroundShape>(entries_[i].shape)) groundEntries_.push_back(i);
  }
  for (size_t k = 1; k < ownStart_.size(); ++k) ownStart_[k] += ownStart_[k - 1];
  ownEntries_.resize(entries_.size());
  std::vector<size_t>& next = scratchIndices_;
  next.assign(ownStart_.begin(), ownStart_.end() - 1);
  for (size_t i = 0; i < entries_.size(); ++i) ownEntries_[next[slotOf(entries_[i].body)]++] = i;
}

void PhysicsWorld::integrate(Rigidbody& body, float dt) const {
  if (!isFinite(body.velocity) || !isFinite(body.angularVelocity)) {
    std::string where = "Rigidbody on " + body.object().path();
    world_->diagnoseOnce(where + "|velocity", where + ": velocity was not finite; the body was stopped");
    body.velocity = body.angularVelocity = Vec3{};
  }
  Vec3 acceleration = body.pendingAcceleration_ + (body.useGravity ? gravity_ : Vec3{});
  body.velocity += acceleration * dt;
  if (body.drag > 0) body.velocity *= 1.0f / (1.0f + body.drag * dt);
  body.angularVelocity += body.pendingAngularAcceleration_ * dt;
  body.pendingAcceleration_ = body.pendingAngularAcceleration_ = Vec3{};
  body.contactVelocity_ = body.velocity;

  Transform& t = body.transform();
  t.setPosition(t.position() + body.velocity * dt);
  float spin = body.angularVelocity.length();
  if (spin > 0) t.setRotation(Quat::angleAxis(spin * dt, body.angularVelocity / spin) * t.rotation());
}

// Lifts the body back onto the highest ground below where it stood, and stops its fall. The grounds
// are taken as the step found them.
void PhysicsWorld::restOnGround(Rigidbody& body, std::span<const size_t> own, float midBefore) const {
  std::optional<float> ground;
  for (size_t i : groundEntries_) {
    const Entry& e = entries_[i];
    const auto* g = std::get_if<GroundShape>(&e.shape);
    if (g && e.body != &body && g->height <= midBefore && (!ground || g->height > *ground)) ground = g->height;
  }
  if (!ground) return;
  Transform& t = body.transform();
  std::optional<Span> span =
      bodySpan(own, entries_, [](const Entry& e) -> const Shape& { return e.collider->cachedShape(); });
  float low = span ? span->low : t.position().y;
  if (low >= *ground) return;
  t.setPosition(t.position() + Vec3{0, *ground - low, 0});
  if (body.velocity.y < 0) body.velocity.y = 0;
}

void PhysicsWorld::raiseCollisions() {
  const std::vector<Entry>& entries = entries_;
  struct Began {
    size_t i, j;  // the pair's entries, in the order of the full scan
    Contact contact;
  };
  auto contactVelocity = [](const Rigidbody* body) {
    return body && !body->isKinematic ? body->contactVelocity_ : Vec3{};
  };

  // Candidate pairs (a, b): a moves with a body; for two bodies a is the one listed first. Bounded
  // shapes pair when their boxes overlap; the unbounded grounds pair with every bounded shape low
  // enough to reach them.
  std::vector<std::pair<size_t, size_t>>& candidates = candidates_;
  candidates.clear();
  auto consider = [&](size_t i, size_t j) {
    const Entry& x = entries[i];
    const Entry& y = entries[j];
    if (x.body == y.body) return;  // also skips two static colliders
    if (x.body && (!y.body || i < j))
      candidates.emplace_back(i, j);
    else
      candidates.emplace_back(j, i);
  };
  std::vector<std::pair<Bounds, size_t>>& bounded = bounded_;
  std::vector<size_t>& unbounded = unbounded_;
  std::vector<float>& lowest = lowest_;  // per entry: the bottom of its bounds, -inf when unbounded
  bounded.clear();
  unbounded.clear();
  lowest.assign(entries.size(), -std::numeric_limits<float>::infinity());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (auto b = boundsOf(entries[i].shape)) {
      bounded.emplace_back(*b, i);
      lowest[i] = b->min.y;
    } else {
      unbounded.push_back(i);
    }
  }
  forEachOverlappingPair(bounded, consider);
  for (size_t g : unbounded) {
    const auto* ground = std::get_if<GroundShape>(&entries[g].shape);
    // Well above the plane a shape cannot touch it; the margin leaves the exact test every close call.
    const float reach = ground ? ground->height + kContactSlop + 1e-3f * (1 + std::fabs(ground->height))
                               : std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < entries.size(); ++i)
      if (i != g && (i > g || !std::holds_alternative<GroundShape>(entries[i].shape)) && !(lowest[i] > reach))
        consider(g, i);
  }

  // In the order of the pairs' entries, which is the colliders' serial order, so this step's
  // contacts come out sorted and last step's are walked alongside.
  sortPairsByEntries(candidates, entries.size());
  std::vector<ContactKey> now;
  now.reserve(touching_.size() + 8);
  std::vector<Began> began;
  auto before = touching_.begin();
  for (auto [i, j] : candidates) {
    MaybeContact c = contact(entries[i].shape, entries[j].shape, kContactSlop);
    if (!c) continue;
    const std::uint64_t si = entries[i].collider->serial_, sj = entries[j].collider->serial_;
    const ContactKey key{std::min(si, sj), std::max(si, sj)};
    now.push_back(key);
    while (before != touching_.end() && *before < key) ++before;
    if (before == touching_.end() || *before != key) began.push_back({i, j, *c});
  }
  touching_ = std::move(now);
  // Callbacks come in the order of the full scan, body by body.
  std::sort(began.begin(), began.end(), [](const Began& x, const Began& y) {
    return std::pair{x.i, x.j} < std::pair{y.i, y.j};
  });

  struct Delivery {
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Contact contact;
    Vec3 relativeVelocity;  // a's minus b's
  };
  std::vector<Delivery> deliveries;
  deliveries.reserve(began.size());
  for (const Began& e : began) {
    const Entry& a = entries[e.i];
    const Entry& b = entries[e.j];
    deliveries.push_back(
        {a.collider, b.collider, a.body, b.body, e.contact, contactVelocity(a.body) - contactVelocity(b.body)});
  }
  // Callbacks may destroy or disable anything, so every pointer is checked again before each call.
  for (const Delivery& e : deliveries) {
    if (Collider* a = e.a.get(); a && e.b.get())
      deliver(a->object(), {e.b.get(), &e.b.get()->object(), e.bodyB.get(), e.contact.point, e.contact.normal,
                            e.relativeVelocity});
    if (Collider* b = e.b.get(); b && e.a.get())
      deliver(b->object(), {e.a.get(), &e.a.get()->object(), e.bodyA.get(), e.contact.point, -e.contact.normal,
                            -e.relativeVelocity});
  }
}

// Every pair of boxes that overlap (within kContactSlop), each once, in no particular order. The
// boxes are dropped into square cells on the ground plane, so only neighbours are compared however the
// objects line up; a box that spans more than a few cells is compared with all.
template <class Visit>
void PhysicsWorld::forEachOverlappingPair(const std::vector<std::pair<Bounds, size_t>>& boxes, Visit&& visit) {
  if (boxes.size() < 2) return;
  // Cells twice the mean width of a box: most boxes then sit in one to four cells.
  double width = 0;
  for (const auto& [b, i] : boxes) width += std::max(b.max.x - b.min.x, b.max.z - b.min.z);
  width /= static_cast<double>(boxes.size());
  const double cell = std::isfinite(width) ? std::clamp(2 * width, 0.25, 1e6) : 1.0;
  constexpr double kReach = 1e9;  // cell indices stay well inside 32 bits
  using Cells = BoxCells;
  auto cellsOf = [&](const Bounds& b, Cells& out) {
    const double lo[2] = {(b.min.x - 2 * kContactSlop) / cell, (b.min.z - 2 * kContactSlop) / cell};
    const double hi[2] = {(b.max.x + 2 * kContactSlop) / cell, (b.max.z + 2 * kContactSlop) / cell};
    for (double v : {lo[0], lo[1], hi[0], hi[1]})
      if (!(std::fabs(v) < kReach)) return false;
    out = {static_cast<std::int64_t>(std::floor(lo[0])), static_cast<std::int64_t>(std::floor(lo[1])),
           static_cast<std::int64_t>(std::floor(hi[0])), static_cast<std::int64_t>(std::floor(hi[1]))};
    return (out.x1 - out.x0 + 1) * (out.z1 - out.z0 + 1) <= 4;
  };
  std::vector<Cells>& cells = boxCells_;
  std::vector<size_t>& large = largeBoxes_;
  std::vector<std::pair<std::uint64_t, size_t>>& slots = cellSlots_;  // (cell, box)
  cells.resize(boxes.size());
  large.clear();
  slots.clear();
  auto keyOf = [](std::int64_t x, std::int64_t z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
  };
  for (size_t n = 0; n < boxes.size(); ++n) {
    if (!cellsOf(boxes[n].first, cells[n])) {
      large.push_back(n);
      continue;
    }
    for (std::int64_t x = cells[n].x0; x <= cells[n].x1; ++x)
      for (std::int64_t z = cells[n].z0; z <= cells[n].z1; ++z) slots.emplace_back(keyOf(x, z), n);
  }
  sortSlots(slots);
  auto test = [&](size_t m, size_t n) {
    if (boxes[m].first.overlaps(boxes[n].first, kContactSlop)) visit(boxes[m].second, boxes[n].second);
  };
  for (size_t begin = 0; begin < slots.size();) {
    size_t end = begin + 1;
    while (end < slots.size() && slots[end].first == slots[begin].first) ++end;
    for (size_t p = begin; p < end; ++p)
      for (size_t q = p + 1; q < end; ++q) {
        const Cells& a = cells[slots[p].second];
        const Cells& b = cells[slots[q].second];
        // A pair sharing several cells is tested in the first of them only.
        if (keyOf(std::max(a.x0, b.x0), std::max(a.z0, b.z0)) == slots[begin].first)
          test(slots[p].second, slots[q].second);
      }
    begin = end;
  }
  std::vector<bool>& isLarge = largeFlags_;
  isLarge.assign(boxes.size(), false);
  for (size_t n : large) isLarge[n] = true;
  for (size_t n : large)
    for (size_t m = 0; m < boxes.size(); ++m)
      if (m != n && (!isLarge[m] || m < n)) test(m, n);
}

// Orders (cell, box) slots by cell, boxes of one cell in the order they were added (which is box
// order). Cells of a scene lie close together, so a counting sort over the cells' span does it in
// linear time; a scattered scene falls back to a comparison sort.
void PhysicsWorld::sortSlots(std::vector<std::pair<std::uint64_t, size_t>>& slots) {
  if (slots.empty()) return;
  auto xOf = [](std::uint64_t key) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)); };
  auto zOf = [](std::uint64_t key) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(key)); };
  std::int64_t x0 = xOf(slots[0].first), x1 = x0, z0 = zOf(slots[0].first), z1 = z0;
  for (const auto& [key, box] : slots) {
    x0 = std::min<std::int64_t>(x0, xOf(key)), x1 = std::max<std::int64_t>(x1, xOf(key));
    z0 = std::min<std::int64_t>(z0, zOf(key)), z1 = std::max<std::int64_t>(z1, zOf(key));
  }
  const std::int64_t width = z1 - z0 + 1;
  const std::int64_t span = (x1 - x0 + 1) * width;
  if (span > 4 * static_cast<std::int64_t>(slots.size()) + 4096) {
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return;
  }
  auto dense = [&](std::uint64_t key) { return static_cast<size_t>((xOf(key) - x0) * width + (zOf(key) - z0)); };
  std::vector<size_t>& start = pairStart_;
  start.assign(static_cast<size_t>(span) + 1, 0);
  for (const auto& slot : slots) ++start[dense(slot.first) + 1];
  for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<std::pair<std::uint64_t, size_t>>& sorted = sortedSlots_;
  sorted.resize(slots.size());
  for (const auto& slot : slots) sorted[start[dense(slot.first)]++] = slot;
  slots.swap(sorted);
}

// Sorts pairs by their lower then higher entry index: bucketed by the lower (below `count`), then
// each bucket's few others in order.
void PhysicsWorld::sortPairsByEntries(std::vector<std::pair<size_t, size_t>>& pairs, size_t count) {
  auto low = [](const std::pair<size_t, size_t>& p) { return std::min(p.first, p.second); };
  auto high = [](const std::pair<size_t, size_t>& p) { return std::max(p.first, p.second); };
  std::vector<size_t>& start = pairStart_;
  start.assign(count + 1, 0);
  for (const auto& p : pairs) ++start[low(p) + 1];
  for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<std::pair<size_t, size_t>>& sorted = sortedPairs_;
  sorted.resize(pairs.size());
  std::vector<size_t>& next = scratchIndices_;
  next.assign(start.begin(), start.end() - 1);
  for (const auto& p : pairs) sorted[next[low(p)]++] = p;
  for (size_t k = 0; k < count; ++k)
    if (start[k + 1] - start[k] > 1)
      std::sort(sorted.begin() + start[k], sorted.begin() + start[k + 1],
                [&](const auto& x, const auto& y) { return high(x) < high(y); });
  pairs.swap(sorted);
}

// Every active, enabled component of the object hears it; one that throws is reported once and the
// rest still hear it.
void PhysicsWorld::deliver(SceneObject& object, const Collision& collision) const {
  if (!object.alive()) return;
  const auto& components = object.components();
  const size_t count = components.size();  // components added by a callback hear the next collision
  for (size_t i = 0; i < count && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->isActiveAndEnabled()) continue;
    auto report = [&](const char* what) {
      std::string where = c->typeName() + " on " + object.path();
      world_->diagnoseOnce(where + "|onCollision", where + ": onCollision failed: " + what);
    };
    try {
      c->onCollision(collision);
    } catch (const std::exception& ex) {
      report(ex.what());
    } catch (...) {
      report("unknown exception");
    }
  }
}

std::optional<Vec3> solidColliderMiddle(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (!c->is<Collider>()) continue;
    const Collider* collider = kindCast<Collider>(c.get());
    if (!collider->isActiveAndEnabled() || collider->isTrigger) continue;
    const Shape& shape = collider->cachedShape();
    if (auto* s = std::get_if<SphereShape>(&shape)) return s->center;
    if (auto* b = std::get_if<BoxShape>(&shape)) return b->center;
    if (auto* k = std::get_if<CapsuleShape>(&shape)) return (k->bottom + k->top) * 0.5f;
  }
  return std::nullopt;
}

// ================================================================================================
// Registration
// ================================================================================================

void registerPhysicsComponents(Registry& registry) {
  registry.add<SphereCollider>("SphereCollider");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<GroundCollider>("GroundCollider");
  registry.add<Rigidbody>("Rigidbody");
  registry.add<CharacterController>("CharacterController");
}

void installPhysics(WorldHost& world) { world.addSystem(std::make_unique<PhysicsWorld>(world)); }

}  // namespace hunt
