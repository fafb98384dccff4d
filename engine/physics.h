#pragma once
// Physics: colliders (sphere, box, capsule, ground), layers and masks, ray casts and overlap queries,
// rigid bodies with forces and torques, character controllers, and collision callbacks.
//
// Sections: layers and masks · world-space shapes · colliders · rigid bodies · character controller ·
// collisions and hits · the physics world · registration.
//
// The response is deliberately small: rigid bodies fall, spin and rest on the ground planes; against
// everything else they only report contact (onCollision), they do not push or stack. The ground is
// the solid half-space below a GroundCollider's plane.
//
// Collision callbacks: at the end of a step, each pair of a rigid body's solid collider and another
// solid collider (not moved by the same body) that touches now but did not at the end of the last
// step calls onCollision once on every active, enabled component of both colliders' objects.
//
// Queries and the step skip colliders that are disabled or whose object is inactive in the hierarchy.
// Rays meet shapes as engine/physics/geometry.h says: a ray whose origin is strictly inside a collider
// does not report that collider (a shot from inside a hit zone passes out of it); a ray starting on a
// surface reports it at distance 0 only when it heads into the shape. Grazing (tangent) rays hit at
// the tangent point.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core.h"
#include "engine/core/world.h"
#include "engine/physics/broad_phase.h"
#include "engine/physics/geometry.h"

namespace hunt {

class Collider;
class Terrain;
class Rigidbody;

// --- Layers and masks ----------------------------------------------------------------------------

// One bit per object layer (SceneObject::layer(), 0 to 31). Objects on a layer outside that range are
// seen by no query, and the diagnostic channel says so once.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// The mask of one layer; 0 for a number outside 0 to 31.
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0; }

// Whether queries report trigger colliders. They do by default, so trigger hit zones can be shot.
enum class TriggerQuery { Include, Ignore };

// --- World-space shapes --------------------------------------------------------------------------
// SphereShape, BoxShape, CapsuleShape, GroundShape, Shape and Bounds, with their geometry as free
// functions: engine/physics/geometry.h.

// --- Colliders -----------------------------------------------------------------------------------

// A shape in its object's world pose. Joins the physics world when created, leaves it when destroyed.
//
// The physics world keeps each collider's shape and body from one query to the next: the shape is
// worked out again only when the object (or an ancestor) moved or a sizing field changed, the body
// only when the hierarchy changed or a body joined or left the physics world at or above it. A
// collider in the physics world watches its transform chain (engine/core/pose_watch.h), so a move is
// told to the colliders below what moved, and the others are not checked against their chains.
class Collider : public Component {
 public:
  // Reported by queries (unless asked not to) but never touches anything.
  bool isTrigger = false;

  // Worked out from the transform and the fields on every call.
  virtual Shape worldShape() const = 0;
  // The rigid body on this object or its nearest ancestor that has one; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  void onCreate() override;
  void onDestroy() override;

 protected:
  // Which of the engine's collider types this is, so the shape cache's check reads the shape inputs
  // without a virtual call; Other asks shapeInputs().
  enum class Kind : std::uint8_t { Other, Sphere, Box, Capsule, Ground, Character };
  explicit Collider(Kind kind = Kind::Other) : kind_(kind) {}

  // The numbers besides the transform that worldShape reads, so a changed field is seen at once.
  using ShapeInputs = std::array<float, 7>;
  virtual ShapeInputs shapeInputs() const { return {}; }
  // What is wrong with the field values, or empty; said once when the collider is created.
  virtual std::string fieldProblem() const { return {}; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend std::optional<Vec3> solidColliderMiddle(const SceneObject& object);

  // Makes the colliders on `object` and below look their body up again.
  static void forgetBodyLinks(SceneObject& object);
  // worldShape(), reused until a transform on the chain is written, the chain changes or a shape
  // input does; worked out on every call while the collider is not in a physics world.
  const Shape& cachedShape() const;
  // cachedShape() for a caller that has just told the world's pose watch (a walk over many
  // colliders tells it once): the check is a few compares, with no call, while nothing changed.
  const Shape& toldShape() const;
  // Works the shape out again and keeps it, for toldShape.
  const Shape& refreshShape() const;
  // Keeps `shape`, which must be worldShape() as the transforms stand now and the pose watch told.
  const Shape& keepShape(const Shape& shape) const;
  // Whether the shape inputs are bit for bit the ones the kept shape was made from.
  bool sameInputs() const;
  // The bounds and the reach of the shape the last cachedShape() call gave, each worked out once per
  // shape and only when asked: most shapes are never tested by a ray, and a moving one changes often.
  const std::optional<Bounds>& cachedBounds() const;
  const std::optional<geometry::Reach>& cachedReach() const {
    if (!shapeCache_.reachValid) {
      shapeCache_.reach = geometry::reachOf(shapeCache_.shape);
      shapeCache_.reachValid = true;
    }
    return shapeCache_.reach;
  }
  // boxAxes(box.rotation), kept for the rotation last asked: a box that has not turned since (after
  // a lift, or in the next step of a box that does not spin) reads them instead of turning three axes.
  const geometry::BoxAxes& axesOf(const BoxShape& box) const;
  Rigidbody* findRigidbody() const;
  Rigidbody* linkedBody() const;
  void onPoseMoved() override { shapeCache_.valid = false; }

  // The members are laid out in the order the step reads them, so a step over many colliders
  // touches few cache lines of each: the checks of every collider first, then the shape and its
  // bounds, and last what only rays (the reach) and boxes (the axes) read.
  struct ShapeCache {
    bool valid = false;                  // cleared when a transform on the chain is written
    bool boundsValid = false;
    bool reachValid = false;
    std::uint64_t hierarchyVersion = 0;  // any re-parenting on the chain since makes it stale
    ShapeInputs inputs{};
    Shape shape;
    std::optional<Bounds> bounds;          // of `shape`, while boundsValid
    std::optional<geometry::Reach> reach;  // of `shape`, for the rays' quick test, while reachValid
  };
  // A plain pointer, not a handle: the step reads every collider's link, and a handle would fetch its
  // target's liveness cell each time. A body forgets the links at and below its object when it goes
  // (onDestroy), and a collider moved elsewhere since has a new hierarchy version, so a valid link of
  // the current version never points at a body whose memory may be gone.
  struct BodyLink {
    Rigidbody* body = nullptr;
    std::uint64_t hierarchyVersion = 0;
    bool valid = false;
  };
  struct AxesMemo {
    Quat rotation;
    geometry::BoxAxes axes;
    bool valid = false;
  };
  bool joined_ = false;  // in the physics world's lists and not yet left
  Kind kind_;
  mutable BodyLink bodyLink_;
  std::uint64_t serial_ = 0;  // given by the physics world on joining; never reused
  mutable ShapeCache shapeCache_;
  mutable AxesMemo axesMemo_;
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  Vec3 center;  // local to the object
  float radius = 0.5f;

  Shape worldShape() const override;
  static void reflect(TypeBuilder<SphereCollider>& t);

 protected:
  ShapeInputs shapeInputs() const override { return {center.x, center.y, center.z, radius}; }
  std::string fieldProblem() const override;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  Vec3 center;
  Vec3 size = Vec3::one();  // full edge lengths, along the object's axes

  Shape worldShape() const override;
  static void reflect(TypeBuilder<BoxCollider>& t);

 protected:
  ShapeInputs shapeInputs() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
  std::string fieldProblem() const override;
};

// Along the object's y axis; `height` is end to end, caps included.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Kind::Capsule) {}
  Vec3 center;
  float radius = 0.5f;
  float height = 2;

  Shape worldShape() const override;
  static void reflect(TypeBuilder<CapsuleCollider>& t);

 protected:
  ShapeInputs shapeInputs() const override { return {center.x, center.y, center.z, radius, height}; }
  std::string fieldProblem() const override;
};

// The walkable ground: an infinite horizontal plane at the object's world height, or, when its object
// carries a Terrain, that terrain's ground.
class GroundCollider final : public Collider {
 public:
  GroundCollider() : Collider(Kind::Ground) {}
  Shape worldShape() const override;
  static void reflect(TypeBuilder<GroundCollider>& t);
};

// --- Rigid bodies --------------------------------------------------------------------------------

// Force and Acceleration act over the next physics step; Impulse and VelocityChange change the
// velocity at once. Force and Impulse are divided by the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Moved by the physics step (semi-implicit Euler), with the colliders on its object and on children
// that have no body of their own. It rests on the highest ground plane below the middle of its
// colliders: lifted so its lowest point is on the plane, its downward velocity stopped. Kinematic
// bodies are not moved and ignore forces.
class Rigidbody : public Component {
 public:
  float mass = 1;
  Vec3 velocity;
  Vec3 angularVelocity;  // degrees per second about the world axes
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0;  // velocity is divided by (1 + drag * dt) each step

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Torques are in degree units, and a body's inertia is taken as its mass: a Force torque of
  // (0, 90, 0) on a mass of 1 spins it up by 90 degrees per second every second.
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  void onCreate() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsWorld;
  // Mass for dividing: a mass that is not above 0 is said once and read as 1.
  float usableMass();
  bool refuseNonFinite(Vec3 v, const char* what);

  size_t stepSlot_ = 0;              // its place in the physics world's body list, set each step
  bool joined_ = false;              // in the physics world's body list
  Vec3 pendingAcceleration_;         // spent by the next step
  Vec3 pendingAngularAcceleration_;  // spent by the next step
  Vec3 contactVelocity_;  // after this step's integration, before the ground stopped it
  // The turn of one step at the last angular velocity and step length: a body spinning freely (a
  // spent shell on the ground) turns by the same quaternion step after step.
  struct TurnMemo {
    Vec3 angularVelocity;
    float dt = 0;
    Quat turn;
    bool known = false;
    bool spins = false;  // at a speed above 0; else it does not turn
  };
  TurnMemo turnMemo_;
};

// --- Character controller ------------------------------------------------------------------------

// An upright capsule moved by move(); it stands on the ground and does not go below it. Walls and
// other colliders do not stop it. As a collider it is hit by rays and touched by rigid bodies.
class CharacterController final : public Collider {
 public:
  CharacterController() : Collider(Kind::Character) {}
  Vec3 center{0, 1, 0};
  float radius = 0.5f;
  float height = 2;

  // Moves the object by `delta`, raised where it would end below the ground it stands above.
  void move(Vec3 delta);
  // Whether the last move ended on the ground.
  bool isGrounded() const { return grounded_; }
  // The last move's actual motion divided by the time step it was made in.
  Vec3 velocity() const { return velocity_; }

  Shape worldShape() const override;
  static void reflect(TypeBuilder<CharacterController>& t);

 protected:
  ShapeInputs shapeInputs() const override { return {center.x, center.y, center.z, radius, height}; }
  std::string fieldProblem() const override;

 private:
  bool grounded_ = false;
  Vec3 velocity_;
};

// The middle of the object's first solid (enabled, not trigger) collider: where a shot at it should go.
// Nothing when the object carries none.
std::optional<Vec3> solidColliderMiddle(const SceneObject& object);

// --- Collisions and hits -------------------------------------------------------------------------

// What a component receives in onCollision, seen from its own object. Pointers are valid during
// the call; keep a Ref to hold on to them.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  SceneObject* object = nullptr;   // the other collider's object
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or nullptr when it is static
  Vec3 point;                      // where the two touch
  Vec3 normal;                     // unit, from the other collider towards this object
  Vec3 relativeVelocity;           // this object's velocity minus the other's, as they met
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // of the surface hit, unit, facing the ray
  float distance = 0;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, or nullptr
};

// --- The physics world ---------------------------------------------------------------------------

class PhysicsWorld : public EngineSystem {
 public:
  // Shapes this close count as touching, so a body resting on the ground stays in contact.
  static constexpr float kContactSlop = 1e-3f;
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(World& world) : world_(&world) {}

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g) { gravity_ = g; }

  // The nearest hit within maxDistance (inclusive). `direction` need not be unit; a zero direction
  // hits nothing.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kNoLimit,
                                    LayerMask mask = kAllLayers,
                                    TriggerQuery triggers = TriggerQuery::Include) const;
  // Every collider the ray hits, one hit each, nearest first.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kNoLimit,
                                     LayerMask mask = kAllLayers,
                                     TriggerQuery triggers = TriggerQuery::Include) const;
  // Colliders that touch or lie within the sphere, in creation order.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Include) const;
  // Height of the highest ground plane at or just below (kContactSlop) `point`; nothing when no
  // ground is below.
  std::optional<float> groundHeightBelow(Vec3 point) const;

  // Integrates the rigid bodies, rests them on the ground, then raises the collisions that began.
  void physicsStep(World&) override;
  void beforeReap(World&) override { dropLeavers(); }

  // Called by colliders and bodies as they are created and destroyed.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);

 private:
  // A live solid collider's shape and body for one step.
  // Its shape is the one its collider keeps: a static collider's stays as gathered all through the
  // step, and a moving one's is brought up to date before the collisions are raised.
  struct Entry {
    Collider* collider;
    Rigidbody* body;  // the active body that moves it, or nullptr
    const Shape* shape;
    std::uint32_t slot;  // the body's place in bodies_, or bodies_.size() when none there moves it
  };
  // A ground entry with its shape as gathered: a ground that moves with a body keeps its own
  // shape anew during the step, and the bodies rest on the grounds as the step found them.
  struct GroundEntry {
    size_t entry;
    GroundShape shape;
  };
  // Two colliders' serials, the smaller first.
  using ContactKey = std::pair<std::uint64_t, std::uint64_t>;

  void dropLeavers();
  // Brings every collider's shape cache up to date with the moves since (see Collider::toldShape).
  void tellMoved() const {
    if (!world_->poseWatch().empty()) world_->poseWatch().tellMoved();
  }
  bool inMask(const Collider& collider, LayerMask mask) const;
  template <class F>
  void forEachQueryable(LayerMask mask, TriggerQuery triggers, F&& visit) const;
  // The solid entries, each body's entries (in entry order, by the body's place in bodies_) and the
  // ground entries.
  void gatherSolidEntries();
  // Where two entries' shapes touch: geometry::contact, with a box's kept axes against a ground.
  std::optional<geometry::Contact> contactOf(const Entry& a, const Entry& b) const;
  // The vertical span of the shapes the colliders of entries `own` keep, from their bounds.
  std::optional<geometry::Span> boundsSpan(std::span<const size_t> own) const;
  void integrate(Rigidbody& body, float dt) const;
  void restOnGround(Rigidbody& body, std::span<const size_t> own, float midBefore) const;
  void raiseCollisions();
  void sortPairsByEntries(std::vector<std::pair<size_t, size_t>>& pairs, size_t count);
  void mergeGroundPairs(std::vector<std::pair<size_t, size_t>>& sorted, const std::vector<std::pair<size_t, size_t>>& run);
  void deliver(SceneObject& object, const Collision& collision) const;

  World* world_;
  Vec3 gravity_{0, -9.81f, 0};
  // Plain pointers: every walk over them (each step, each ray) would otherwise fetch a handle's
  // liveness cell per collider. A leaving member is marked (joined_), and dropped before its memory
  // is freed (beforeReap) or at the next step, whichever comes first.
  std::vector<Collider*> colliders_;  // creation order
  std::vector<Collider*> grounds_;    // the ground colliders among them
  std::vector<Rigidbody*> bodies_;
  std::vector<ContactKey> touching_;  // pairs in contact at the end of the last step, sorted
  std::uint64_t nextSerial_ = 0;
  // The lists are swept only when a member may have left: one left, or something died since.
  bool mayHaveLeavers_ = false;
  std::uint64_t sweptAtTree_ = 0;  // the world's tree version at the last sweep

  // The step's picture, kept between steps only so its memory is reused.
  std::vector<Entry> entries_;
  std::vector<GroundEntry> groundEntries_;
  std::vector<size_t> ownStart_;    // body slot k owns ownEntries_[ownStart_[k] .. ownStart_[k + 1])
  std::vector<size_t> ownEntries_;
  std::vector<std::pair<size_t, size_t>> candidates_, sortedPairs_, overlapping_, groundPairs_;
  std::vector<size_t> pairStart_, scratchIndices_, unbounded_;
  std::vector<BroadPhase::Box> bounded_, stillBoxes_;
  std::vector<float> lowest_;
  mutable std::vector<Shape> movedShapes_;  // restOnGround's
  BroadPhase broadPhase_;
  // The collisions that began this step, and the contacts of this step (swapped with touching_).
  struct Began {
    size_t i, j;  // the pair's entries, in the order of the full scan
    geometry::Contact contact;
    Vec3 relativeVelocity;  // i's minus j's, as they met
  };
  std::vector<Began> began_, beganScratch_;
  std::vector<ContactKey> touchingNow_;
};

// --- Registration --------------------------------------------------------------------------------

// Registers the physics component types under their plain names ("SphereCollider", ...).
void registerPhysicsComponents(Registry& registry);
// Adds the PhysicsWorld to a new world; colliders created before it are not known to it.
void installPhysics(WorldHost& world);

}  // namespace hunt
