#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>

#include "engine/terrain.h"

// Sections: colliders · rigid bodies · character controller · physics world queries · the physics
// step · registration. The shapes' geometry is engine/physics/geometry.cpp, the broad phase
// engine/physics/broad_phase.cpp.

namespace hunt {

namespace {

using geometry::absolute;
using geometry::isFinite;
using geometry::merged;
using geometry::Span;
using geometry::verticalSpan;

// Sorts `items` by first(item), then second(item), both below `count`. A few are sorted in place;
// many go through two stable counting passes (by the second key, then the first), so a step of
// thousands of contacts sorts in linear time however many share an entry (every animal shares the
// ground). No two items may have both keys equal, so both ways give the same order.
template <class T, class First, class Second>
void sortByTwoKeys(std::vector<T>& items, std::vector<T>& scratch, std::vector<size_t>& start, size_t count,
                   First first, Second second) {
  constexpr size_t kFew = 64;
  if (items.size() <= kFew) {
    std::sort(items.begin(), items.end(), [&](const T& x, const T& y) {
      return std::pair{first(x), second(x)} < std::pair{first(y), second(y)};
    });
    return;
  }
  auto pass = [&](auto key) {
    start.assign(count + 1, 0);
    for (const T& t : items) ++start[key(t) + 1];
    for (size_t k = 1; k <= count; ++k) start[k] += start[k - 1];
    scratch.resize(items.size());
    for (T& t : items) scratch[start[key(t)]++] = std::move(t);
    items.swap(scratch);
  };
  pass(second);
  pass(first);
}

std::string sizeProblem(const char* field, float value) {
  if (value >= 0) return {};
  return std::string(field) + " " + formatNumber(value) + " is not a size of 0 or more; its magnitude is used";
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
  if (!link.valid || link.hierarchyVersion != hierarchy || (link.body && !link.body->alive())) {
    link.body = findRigidbody();
    link.hierarchyVersion = hierarchy;
    link.valid = true;
  }
  return link.body;
}

namespace {

// Bitwise, so a field holding NaN or -0 is not taken for another value; inline, as this is asked on
// every use of a shape.
template <size_t N>
bool sameBits(const std::array<float, N>& a, const std::array<float, N>& b) {
  // Eight bytes at a time: a memcmp of this odd size is a library call, and std::bit_cast is missing
  // from the web build's standard library.
  constexpr size_t kBytes = sizeof(float) * N;
  std::uint64_t x[(kBytes + 7) / 8] = {}, y[(kBytes + 7) / 8] = {};
  std::memcpy(x, a.data(), kBytes);
  std::memcpy(y, b.data(), kBytes);
  std::uint64_t differ = 0;
  for (size_t i = 0; i < std::size(x); ++i) differ |= x[i] ^ y[i];
  return differ == 0;
}

}  // namespace

const Shape& Collider::refreshShape() const { return keepShape(worldShape()); }

const Shape& Collider::keepShape(const Shape& shape) const {
  ShapeCache& cache = shapeCache_;
  cache.shape = shape;
  cache.boundsValid = cache.reachValid = false;
  if (!watchesPose()) return cache.shape;
  cache.inputs = shapeInputs();
  cache.hierarchyVersion = transform().hierarchyVersion();
  cache.valid = true;
  return cache.shape;
}

const std::optional<Bounds>& Collider::cachedBounds() const {
  ShapeCache& cache = shapeCache_;
  if (!cache.boundsValid) {
    if (const auto* box = std::get_if<BoxShape>(&cache.shape))
      cache.bounds = geometry::boundsOf(*box, axesOf(*box));
    else
      cache.bounds = geometry::boundsOf(cache.shape);
    cache.boundsValid = true;
  }
  return cache.bounds;
}

namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

bool sameBits(Vec3 a, Vec3 b) {
  return ((bitsOf(a.x) ^ bitsOf(b.x)) | (bitsOf(a.y) ^ bitsOf(b.y)) | (bitsOf(a.z) ^ bitsOf(b.z))) == 0;
}

bool sameBits(Quat a, Quat b) {
  return ((bitsOf(a.x) ^ bitsOf(b.x)) | (bitsOf(a.y) ^ bitsOf(b.y)) | (bitsOf(a.z) ^ bitsOf(b.z)) |
          (bitsOf(a.w) ^ bitsOf(b.w))) == 0;
}

}  // namespace

const geometry::BoxAxes& Collider::axesOf(const BoxShape& box) const {
  AxesMemo& memo = axesMemo_;
  if (!memo.valid || !sameBits(memo.rotation, box.rotation)) {
    memo.rotation = box.rotation;
    memo.axes = geometry::boxAxes(box.rotation);
    memo.valid = true;
  }
  return memo.axes;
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
  watchPose(false);
}

// Each shape reads its transform's world pose once: one walk up the chain instead of one per value.
Shape SphereCollider::worldShape() const {
  const WorldPose pose = transform().worldPose();
  const Vec3 s = absolute(pose.scale);
  return SphereShape{pose.transformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z})};
}

std::string SphereCollider::fieldProblem() const { return sizeProblem("radius", radius); }

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius).field("isTrigger", &Collider::isTrigger);
}

Shape BoxCollider::worldShape() const {
  const WorldPose pose = transform().worldPose();
  return BoxShape{pose.transformPoint(center), pose.rotation, absolute(scale(size, pose.scale)) * 0.5f};
}

std::string BoxCollider::fieldProblem() const {
  if (size.x >= 0 && size.y >= 0 && size.z >= 0) return {};
  return "size " + formatVec3(size) + " has a negative edge; its magnitude is used";
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("isTrigger", &Collider::isTrigger);
}

Shape CapsuleCollider::worldShape() const {
  const WorldPose pose = transform().worldPose();
  const Vec3 s = absolute(pose.scale);
  return geometry::capsuleAlong(pose.transformPoint(center), pose.rotation * Vec3::up(),
                                std::fabs(radius) * std::max(s.x, s.z), std::fabs(height) * s.y);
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

Shape GroundCollider::worldShape() const { return GroundShape{transform().position().y, object().getComponent<Terrain>()}; }

void GroundCollider::reflect(TypeBuilder<GroundCollider>& t) { t.field("isTrigger", &Collider::isTrigger); }

namespace {

// Whether the kept inputs start with exactly these values, bit for bit; the rest of a kept array is
// always zero for the kind that wrote it.
template <class... Floats>
bool keptAre(const std::array<float, 7>& kept, Floats... now) {
  std::uint32_t differ = 0;
  size_t i = 0;
  ((differ |= bitsOf(kept[i++]) ^ bitsOf(now)), ...);
  return differ == 0;
}

}  // namespace

// Inline here, after the collider types: every ray and every step asks it of most colliders.
[[gnu::always_inline]] inline bool Collider::sameInputs() const {
  const ShapeInputs& kept = shapeCache_.inputs;
  switch (kind_) {
    case Kind::Sphere: {
      const auto& c = static_cast<const SphereCollider&>(*this);
      return keptAre(kept, c.center.x, c.center.y, c.center.z, c.radius);
    }
    case Kind::Box: {
      const auto& c = static_cast<const BoxCollider&>(*this);
      return keptAre(kept, c.center.x, c.center.y, c.center.z, c.size.x, c.size.y, c.size.z);
    }
    case Kind::Capsule: {
      const auto& c = static_cast<const CapsuleCollider&>(*this);
      return keptAre(kept, c.center.x, c.center.y, c.center.z, c.radius, c.height);
    }
    case Kind::Character: {
      const auto& c = static_cast<const CharacterController&>(*this);
      return keptAre(kept, c.center.x, c.center.y, c.center.z, c.radius, c.height);
    }
    case Kind::Ground: return true;
    case Kind::Other: break;
  }
  return sameBits(kept, shapeInputs());
}

// attachedRigidbody() with its check inline, for the step's walk over every collider.
[[gnu::always_inline]] inline Rigidbody* Collider::linkedBody() const {
  const BodyLink& link = bodyLink_;
  if (link.valid && object().activeInHierarchy() && link.hierarchyVersion == object().transform().hierarchyVersion() &&
      (!link.body || link.body->alive()))
    return link.body;
  return attachedRigidbody();
}

[[gnu::always_inline]] inline const Shape& Collider::toldShape() const {
  const ShapeCache& cache = shapeCache_;
  if (cache.valid && watchesPose() && cache.hierarchyVersion == object().transform().hierarchyVersion() && sameInputs())
    return cache.shape;
  return refreshShape();
}

const Shape& Collider::cachedShape() const {
  if (!watchesPose()) return refreshShape();  // no one tells it of moves
  if (World* w = object().world()) w->poseWatch().tellMovedAbove(transform());
  return toldShape();
}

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
  const WorldPose pose = transform().worldPose();
  const Vec3 s = absolute(pose.scale);
  return geometry::capsuleAlong(pose.transformPoint(center), Vec3::up(), std::fabs(radius) * std::max(s.x, s.z),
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
  collider.shapeCache_.valid = false;
  collider.watchPose(true);
  colliders_.emplace_back(&collider);
  if (dynamic_cast<GroundCollider*>(&collider)) grounds_.emplace_back(&collider);
}

// A leaving collider is only marked: every walk skips it, and the next step drops it from the lists,
// so a scene of many colliders is torn down in linear time. Contacts are kept by serial, which no
// later collider reuses, so its pairs are simply never seen again.
void PhysicsWorld::remove(Collider& collider) {
  collider.joined_ = false;
  mayHaveLeavers_ = true;
}

void PhysicsWorld::dropLeavers() {
  if (!mayHaveLeavers_ && world_->treeVersion() == sweptAtTree_) return;
  mayHaveLeavers_ = false;
  sweptAtTree_ = world_->treeVersion();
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
void PhysicsWorld::remove(Rigidbody& body) {
  body.joined_ = false;
  mayHaveLeavers_ = true;
}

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
    // The layer's bit here, inline: every ray asks it of every collider. A layer outside the mask's
    // bits goes to inMask, which says so once.
    const LayerMask bit = layerBit(c->object().layer());
    if (bit != 0 ? (mask & bit) != 0 : inMask(*c, mask)) visit(*c);
  }
}


std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 TriggerQuery triggers) const {
  std::vector<RaycastHit> hits;
  Vec3 d = direction.normalized();
  if (!isFinite(origin) || d == Vec3{}) return hits;
  tellMoved();
  forEachQueryable(mask, triggers, [&](Collider& c) {
    std::optional<geometry::RayHit> hit = geometry::rayHit(c.toldShape(), origin, d);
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
  geometry::RayHit bestHit{};
  float bound = geometry::reachBound(maxDistance);  // of the nearest hit so far, once there is one
  tellMoved();
  forEachQueryable(mask, triggers, [&](Collider& c) {
    const Shape& shape = c.toldShape();
    if (const auto& reach = c.cachedReach(); reach && !geometry::mayHitBefore(*reach, origin, d, bound)) return;
    std::optional<geometry::RayHit> hit = geometry::rayHit(shape, origin, d);
    if (hit && hit->t <= maxDistance && (!best || hit->t < bestHit.t)) {
      best = &c;
      bestHit = *hit;
      bound = geometry::reachBound(bestHit.t);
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
  tellMoved();
  forEachQueryable(mask, triggers, [&](Collider& c) {
    if (geometry::contact(c.toldShape(), query, 0)) found.push_back(&c);
  });
  return found;
}

std::optional<float> PhysicsWorld::groundHeightBelow(Vec3 point) const {
  std::optional<float> best;
  for (Collider* c : grounds_) {
    if (!c->joined_ || c->isTrigger || !c->isActiveAndEnabled()) continue;
    const auto* ground = std::get_if<GroundShape>(&c->cachedShape());
    std::optional<float> h = ground ? ground->heightAt(point.x, point.z) : std::nullopt;
    if (h && *h <= point.y + kContactSlop && (!best || *h > *best)) best = *h;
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
  for (size_t k = 0; k < bodies_.size(); ++k) {
    Rigidbody* body = bodies_[k];
    if (!body->joined_ || !body->isActiveAndEnabled()) continue;
    if (body->isKinematic) {
      body->pendingAcceleration_ = body->pendingAngularAcceleration_ = body->contactVelocity_ = Vec3{};
      continue;
    }
    const std::span<const size_t> own(ownEntries_.data() + ownStart_[k], ownStart_[k + 1] - ownStart_[k]);
    // Where the body stood before it moved decides which ground it is above. The colliders' caches
    // still hold the gathered shapes, and a box's bounds span it vertically exactly as its span does;
    // a body that did not move since the last step has them from that step's collisions.
    std::optional<Span> span = boundsSpan(own);
    float midBefore = span ? span->middle() : body->transform().position().y;
    integrate(*body, dt);
    restOnGround(*body, own, midBefore);
  }
  // Only what a body carries has moved since the entries were gathered.
  tellMoved();
  for (Entry& e : entries_)
    if (e.body) e.shape = &e.collider->toldShape();
  raiseCollisions();
}

std::optional<Span> PhysicsWorld::boundsSpan(std::span<const size_t> own) const {
  std::optional<Span> span;
  for (size_t i : own)
    if (const std::optional<Bounds>& b = entries_[i].collider->cachedBounds())
      span = merged(span, Span{b->min.y, b->max.y});
  return span;
}

void PhysicsWorld::gatherSolidEntries() {
  entries_.clear();
  groundEntries_.clear();
  const size_t bodyCount = bodies_.size();
  for (size_t k = 0; k < bodyCount; ++k) bodies_[k]->stepSlot_ = k;
  ownStart_.assign(bodyCount + 2, 0);
  tellMoved();
  for (Collider* c : colliders_) {
    if (!c->joined_ || c->isTrigger || !c->isActiveAndEnabled()) continue;
    Rigidbody* body = c->linkedBody();
    if (body && !body->isActiveAndEnabled()) body = nullptr;
    // A body that is not (or no longer) in the list moves its colliders nowhere this step.
    const size_t slot = body && body->stepSlot_ < bodyCount && bodies_[body->stepSlot_] == body ? body->stepSlot_ : bodyCount;
    ++ownStart_[slot + 1];
    const Shape& shape = c->toldShape();
    // Only a ground collider (or a collider type of the game's own) gives a ground: the kind is read
    // where the checks are, and the shape only then.
    if (c->kind_ == Collider::Kind::Ground || c->kind_ == Collider::Kind::Other)
      if (const auto* ground = std::get_if<GroundShape>(&shape)) groundEntries_.push_back({entries_.size(), *ground});
    entries_.push_back({c, body, &shape, static_cast<std::uint32_t>(slot)});
  }
  for (size_t k = 1; k < ownStart_.size(); ++k) ownStart_[k] += ownStart_[k - 1];
  ownEntries_.resize(entries_.size());
  std::vector<size_t>& next = scratchIndices_;
  next.assign(ownStart_.begin(), ownStart_.end() - 1);
  for (size_t i = 0; i < entries_.size(); ++i) ownEntries_[next[entries_[i].slot]++] = i;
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
  Rigidbody::TurnMemo& memo = body.turnMemo_;
  if (!memo.known || !sameBits(memo.angularVelocity, body.angularVelocity) || bitsOf(memo.dt) != bitsOf(dt)) {
    const float spin = body.angularVelocity.length();
    const bool spins = spin > 0;
    memo = {body.angularVelocity, dt, spins ? Quat::angleAxis(spin * dt, body.angularVelocity / spin) : Quat{}, true, spins};
  }
  if (memo.spins) t.setRotation(memo.turn * t.rotation());
}

// Lifts the body back onto the highest ground below where it stood, and stops its fall. The grounds
// are taken as the step found them.
void PhysicsWorld::restOnGround(Rigidbody& body, std::span<const size_t> own, float midBefore) const {
  std::optional<float> ground;
  const Vec3 at = body.transform().position();
  for (const GroundEntry& g : groundEntries_) {
    std::optional<float> h = entries_[g.entry].body != &body ? g.shape.heightAt(at.x, at.z) : std::nullopt;
    if (h && *h <= midBefore && (!ground || *h > *ground)) ground = *h;
  }
  if (!ground) return;
  Transform& t = body.transform();
  // The shapes as the move left them, worked out directly: the body's own transform was just
  // written, so every cache among them is stale, and a lift would make them stale again before the
  // step reads them. Their transforms stay on the pose watch's list, to be told once, at the refresh.
  std::vector<Shape>& moved = movedShapes_;
  moved.clear();
  for (size_t i : own) moved.push_back(entries_[i].collider->worldShape());
  std::optional<Span> span;
  for (size_t k = 0; k < own.size(); ++k) {
    const auto* box = std::get_if<BoxShape>(&moved[k]);
    span = merged(span, box ? geometry::verticalSpan(*box, entries_[own[k]].collider->axesOf(*box)) : verticalSpan(moved[k]));
  }
  float low = span ? span->low : t.position().y;
  if (low >= *ground) {
    // Not lifted: these are the shapes the step goes on with, so the caches keep them now, once
    // the pose watch has been told of the move.
    tellMoved();
    for (size_t k = 0; k < own.size(); ++k) entries_[own[k]].collider->keepShape(moved[k]);
    return;
  }
  t.setPosition(t.position() + Vec3{0, *ground - low, 0});
  if (body.velocity.y < 0) body.velocity.y = 0;
}

void PhysicsWorld::raiseCollisions() {
  const std::vector<Entry>& entries = entries_;
  auto contactVelocity = [](const Rigidbody* body) {
    return body && !body->isKinematic ? body->contactVelocity_ : Vec3{};
  };

  // Candidate pairs (a, b): a moves with a body; for two bodies a is the one listed first. Bounded
  // shapes pair when their boxes overlap; the unbounded grounds pair with every bounded shape low
  // enough to reach them.
  std::vector<std::pair<size_t, size_t>>& candidates = candidates_;
  candidates.clear();
  auto consider = [&](size_t i, size_t j, std::vector<std::pair<size_t, size_t>>& into) {
    const Entry& x = entries[i];
    const Entry& y = entries[j];
    if (x.body == y.body) return;  // also skips two static colliders
    if (x.body && (!y.body || i < j))
      into.emplace_back(i, j);
    else
      into.emplace_back(j, i);
  };
  std::vector<BroadPhase::Box>& bounded = bounded_;
  std::vector<size_t>& unbounded = unbounded_;
  std::vector<float>& lowest = lowest_;  // per entry: the bottom of its bounds, -inf when unbounded
  bounded.clear();
  unbounded.clear();
  lowest.assign(entries.size(), -std::numeric_limits<float>::infinity());
  // The boxes of colliders that move with a body first: two colliders without one never pair, so
  // of those only the ones near a moving box go to the broad phase.
  std::vector<BroadPhase::Box>& still = stillBoxes_;
  still.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    // The entries hold the shapes their colliders' caches hold now, so the caches' bounds are theirs.
    if (const std::optional<Bounds>& b = entries[i].collider->cachedBounds()) {
      (entries[i].body ? bounded : still).emplace_back(*b, i);
      lowest[i] = b->min.y;
    } else {
      unbounded.push_back(i);
    }
  }
  const size_t moving = bounded.size();
  bounded.insert(bounded.end(), still.begin(), still.end());
  // Two still colliders never pair, so the broad phase leaves their pairs out.
  broadPhase_.pairsWithMoving(bounded, moving, kContactSlop, overlapping_);
  for (auto [i, j] : overlapping_) consider(i, j, candidates);
  // In the order of the pairs' entries, which is the colliders' serial order, so this step's
  // contacts come out sorted and last step's are walked alongside: no search per pair, and the
  // buffers are the world's, so no allocation per pair or per step once they have grown. A
  // ground's pairs come in that order already (see mergeGroundPairs), so only the broad phase's
  // are sorted.
  sortPairsByEntries(candidates, entries.size());
  for (size_t g : unbounded) {
    std::vector<std::pair<size_t, size_t>>& run = groundPairs_;
    run.clear();
    const auto* ground = std::get_if<GroundShape>(entries[g].shape);
    // Well above the plane a shape cannot touch it; the margin leaves the exact test every close call.
    const float top = ground && ground->terrain ? ground->terrain->top() : ground ? ground->height : 0;
    const float reach = ground ? top + kContactSlop + 1e-3f * (1 + std::fabs(top)) : std::numeric_limits<float>::infinity();
    const bool groundMoves = entries[g].body != nullptr;
    for (size_t i = 0; i < entries.size(); ++i)
      if (i != g && (groundMoves || entries[i].body) && (i > g || !std::holds_alternative<GroundShape>(*entries[i].shape)) &&
          !(lowest[i] > reach))
        consider(g, i, run);
    mergeGroundPairs(candidates, run);
  }

  std::vector<ContactKey>& now = touchingNow_;
  now.clear();
  began_.clear();
  auto before = touching_.begin();
  for (auto [i, j] : candidates) {
    std::optional<geometry::Contact> c = contactOf(entries[i], entries[j]);
    if (!c) continue;
    const std::uint64_t si = entries[i].collider->serial_, sj = entries[j].collider->serial_;
    const ContactKey key{std::min(si, sj), std::max(si, sj)};
    now.push_back(key);
    while (before != touching_.end() && *before < key) ++before;
    if (before == touching_.end() || *before != key) began_.push_back({i, j, *c, contactVelocity(entries[i].body) - contactVelocity(entries[j].body)});
  }
  touching_.swap(now);
  if (began_.empty()) return;
  // Callbacks come in the order of the full scan, body by body.
  sortByTwoKeys(began_, beganScratch_, pairStart_, entries.size(), [](const Began& b) { return b.i; },
                [](const Began& b) { return b.j; });
  // Callbacks may destroy or disable anything. Nothing's memory goes before the end of the frame,
  // so the entries' pointers stay valid; whether each is still alive is asked before each call.
  auto living = [](auto* p) { return p && p->alive() ? p : nullptr; };
  for (const Began& e : began_) {
    Collider* a = living(entries[e.i].collider);
    Collider* b = living(entries[e.j].collider);
    if (!a || !b) continue;
    deliver(a->object(), {b, &b->object(), living(entries[e.j].body), e.contact.point, e.contact.normal,
                          e.relativeVelocity});
    if (!living(a) || !living(b)) continue;
    deliver(b->object(), {a, &a->object(), living(entries[e.i].body), e.contact.point, -e.contact.normal,
                          -e.relativeVelocity});
  }
}

std::optional<geometry::Contact> PhysicsWorld::contactOf(const Entry& a, const Entry& b) const {
  const auto* boxA = std::get_if<BoxShape>(a.shape);
  const auto* boxB = std::get_if<BoxShape>(b.shape);
  const auto* groundA = std::get_if<GroundShape>(a.shape);
  const auto* groundB = std::get_if<GroundShape>(b.shape);
  if (boxA && groundB) return geometry::contact(*boxA, a.collider->axesOf(*boxA), *groundB, kContactSlop);
  if (groundA && boxB) {
    std::optional<geometry::Contact> c = geometry::contact(*boxB, b.collider->axesOf(*boxB), *groundA, kContactSlop);
    if (c) c->normal = -c->normal;
    return c;
  }
  return geometry::contact(*a.shape, *b.shape, kContactSlop);
}

namespace {

// A pair's place in the step's order: its lower entry, then its higher.
std::pair<size_t, size_t> entryOrder(const std::pair<size_t, size_t>& p) {
  return {std::min(p.first, p.second), std::max(p.first, p.second)};
}

}  // namespace

// One ground's pairs, made walking the entries upwards, are in entry order: below the ground's own
// entry each pair's lower entry rises, above it the higher one does. So they are merged, not sorted.
void PhysicsWorld::mergeGroundPairs(std::vector<std::pair<size_t, size_t>>& sorted,
                                    const std::vector<std::pair<size_t, size_t>>& run) {
  if (run.empty()) return;
  auto before = [](const auto& a, const auto& b) { return entryOrder(a) < entryOrder(b); };
  if (sorted.empty() || before(sorted.back(), run.front())) {
    sorted.insert(sorted.end(), run.begin(), run.end());
    return;
  }
  std::vector<std::pair<size_t, size_t>>& merged = sortedPairs_;
  merged.clear();
  std::merge(sorted.begin(), sorted.end(), run.begin(), run.end(), std::back_inserter(merged), before);
  sorted.swap(merged);
}

// Sorts pairs by their lower then higher entry index.
void PhysicsWorld::sortPairsByEntries(std::vector<std::pair<size_t, size_t>>& pairs, size_t count) {
  sortByTwoKeys(pairs, sortedPairs_, pairStart_, count, [](const std::pair<size_t, size_t>& p) { return std::min(p.first, p.second); },
                [](const std::pair<size_t, size_t>& p) { return std::max(p.first, p.second); });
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
  registry.add<Terrain>("Terrain");
  registry.add<Rigidbody>("Rigidbody");
  registry.add<CharacterController>("CharacterController");
}

void installPhysics(WorldHost& world) { world.addSystem(std::make_unique<PhysicsWorld>(world)); }

}  // namespace hunt
