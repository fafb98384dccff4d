// Physics: ray casts against every shape, layers and masks, overlap queries, rigid bodies under
// gravity and forces, resting on the ground, character controllers, and collision callbacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// Builds small worlds, changes them, runs a known number of fixed steps and compares rays, overlap
// queries, positions and heard collisions with figures worked out by hand. Most tests share one
// world per test through the fixture: they place objects, act on them, step, then ask again. Where
// several cases run in one such world, a case destroys its objects at the end so that its
// colliders can't answer for the next. Tables whose cases need nothing else nearby start a world
// of their own instead. The step length below, as a float, is also the factor in the expected
// speeds and distances.
constexpr float kStep = static_cast<float>(Time::kFixedStep);

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both vectors,
  // while a caller can still stream its own message after it.
  if (nearlyEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << formatVec3(actual) << ", expected " << formatVec3(expected);
}

// Counts the collisions its object hears and keeps the last one.
class Recorder : public Component {
 public:
  // The name is copied while the collision is being delivered, so a test can compare it later
  // without following the object pointer. A collision without an object is counted too and gets a
  // placeholder name.
  void onCollision(const Collision& c) override {
    ++count;
    last = c;
    otherName = c.object ? c.object->name() : "(no object)";
  }
  int count = 0;
  Collision last;
  std::string otherName;
};

// GoogleTest builds a new fixture for each test, so nothing carries over from one test to another.
// Within a test all objects share this one world, and loops over cases have to clear up after
// themselves.
class PhysicsTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so no test goes on with a world
  // that failed to start.
  void SetUp() override { ASSERT_TRUE(t.start()); }

  // The system pointer is followed without a check, which relies on SetUp having started the
  // world.
  PhysicsWorld& physics() { return *t.world->system<PhysicsWorld>(); }
  SceneObject& make(std::string name, Vec3 position = {}) {
    SceneObject& o = t.world->createObject(std::move(name));
    o.transform().setPosition(position);
    return o;
  }
  // With the default radius of 1 the near surface lies 1 before the centre: a sphere at z 5 is met
  // at distance 4 by a ray from the origin along z.
  SceneObject& sphere(std::string name, Vec3 position, float radius = 1) {
    SceneObject& o = make(std::move(name), position);
    o.addComponent<SphereCollider>().radius = radius;
    return o;
  }
  // The collider has no height of its own to set here; the ground lies at the height of the object
  // that carries it.
  SceneObject& ground(float height = 0) {
    SceneObject& o = make("Ground", {0, height, 0});
    o.addComponent<GroundCollider>();
    return o;
  }
  // One physics step per frame.
  void steps(int n) { t.frames(n, Time::kFixedStep); }
  // A miss becomes the word "nothing", so a single string comparison covers hit and miss alike,
  // and a failure names what was struck instead.
  std::string firstHit(Vec3 origin, Vec3 direction, LayerMask mask = kAllLayers,
                       TriggerQuery triggers = TriggerQuery::Include) {
    auto hit = physics().raycast(origin, direction, PhysicsWorld::kNoLimit, mask, triggers);
    return hit ? hit->object->name() : "nothing";
  }

  TestWorld t;
};

// ================================================================================================
// Ray casts
// ================================================================================================

using ShapeSetup = std::function<void(SceneObject&)>;

// The returned function holds copies of the arguments, so a case table can keep it and run it
// later on whichever object the case creates.
ShapeSetup sphereOf(float radius, Vec3 center = {}) {
  return [=](SceneObject& o) {
    auto& c = o.addComponent<SphereCollider>();
    c.radius = radius;
    c.center = center;
  };
}
ShapeSetup boxOf(Vec3 size) {
  return [=](SceneObject& o) { o.addComponent<BoxCollider>().size = size; };
}
ShapeSetup capsuleOf(float radius, float height) {
  return [=](SceneObject& o) {
    auto& c = o.addComponent<CapsuleCollider>();
    c.radius = radius;
    c.height = height;
  };
}
ShapeSetup groundPlane() {
  return [](SceneObject& o) { o.addComponent<GroundCollider>(); };
}

// For a case with hits false the loop stops after checking that nothing was hit, so its point,
// normal and distance are mere fillers.
struct RayCase {
  const char* what;
  ShapeSetup shape;
  Vec3 position, euler, scale;  // of the object carrying the shape
  Vec3 origin, direction;
  float maxDistance;
  bool hits;
  Vec3 point, normal;
  float distance;
};

TEST_F(PhysicsTest, RaysHitEachShapeAtItsNearSurfaceAndNeverFromInside) {
  const Vec3 one = Vec3::one(), ahead{0, 0, 5}, z{0, 0, 1}, down{0, -1, 0};
  const float far = PhysicsWorld::kNoLimit;
  // Worked numbers: the box turned 45 degrees has its near edge at z 5 - 1.414214 = 3.585786, and
  // its face recedes one for one, so at x 0.5 it is met at 4.085786. The scaled sphere has a world
  // radius of 0.5 * 2 = 1 and its centre at height 0.5 * 2 = 1. The slanted ray (3, -4, 0) has
  // length 5, so it covers 5 before it has dropped the 4 to the ground.
  const RayCase cases[] = {
      {"a sphere seen from outside", sphereOf(1), ahead, {}, one, {}, z, far, true, {0, 0, 4}, {0, 0, -1}, 4},
      {"a direction that is not unit length", sphereOf(1), ahead, {}, one, {}, {0, 0, 10}, far, true, {0, 0, 4}, {0, 0, -1}, 4},
      {"a ray from inside a sphere", sphereOf(1), ahead, {}, one, ahead, z, far, false, {}, {}, 0},
      {"a ray tangent to a sphere", sphereOf(1), ahead, {}, one, {1, 0, 0}, z, far, true, {1, 0, 5}, {1, 0, 0}, 5},
      {"a ray just past a sphere's edge", sphereOf(1), ahead, {}, one, {1.01f, 0, 0}, z, far, false, {}, {}, 0},
      {"a ray pointing away from a sphere", sphereOf(1), ahead, {}, one, {}, -z, far, false, {}, {}, 0},
      {"a sphere beyond the ray's reach", sphereOf(1), ahead, {}, one, {}, z, 3.99f, false, {}, {}, 0},
      {"a sphere exactly at the ray's reach", sphereOf(1), ahead, {}, one, {}, z, 4, true, {0, 0, 4}, {0, 0, -1}, 4},
      {"a zero direction", sphereOf(1), ahead, {}, one, {}, {}, far, false, {}, {}, 0},
      {"a scaled object with an offset centre", sphereOf(0.5f, {0, 0.5f, 0}), ahead, {}, {2, 2, 2}, {0, 1, 0}, z, far, true, {0, 1, 4}, {0, 0, -1}, 4},
      {"a box face", boxOf({2, 2, 2}), ahead, {}, one, {}, z, far, true, {0, 0, 4}, {0, 0, -1}, 4},
      {"a ray from inside a box", boxOf({2, 2, 2}), ahead, {}, one, {0, 0.5f, 5}, z, far, false, {}, {}, 0},
      {"a ray grazing a box along its side", boxOf({2, 2, 2}), ahead, {}, one, {1, 0, 0}, z, far, true, {1, 0, 4}, {0, 0, -1}, 4},
      {"a ray passing beside a box", boxOf({2, 2, 2}), ahead, {}, one, {1.01f, 0, 0}, z, far, false, {}, {}, 0},
      {"a box turned 45 degrees", boxOf({2, 2, 2}), ahead, {0, 45, 0}, one, {0.5f, 0, 0}, z, far, true, {0.5f, 0, 4.085786f}, {0.707107f, 0, -0.707107f}, 4.085786f},
      {"a capsule's side", capsuleOf(0.5f, 2), ahead, {}, one, {}, z, far, true, {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
      {"a capsule's cap from above", capsuleOf(0.5f, 2), ahead, {}, one, {0, 5, 5}, down, far, true, {0, 1, 5}, {0, 1, 0}, 4},
      {"a ray from inside a capsule's cap", capsuleOf(0.5f, 2), ahead, {}, one, {0, 0.8f, 5}, z, far, false, {}, {}, 0},
      {"a ray tangent to a capsule", capsuleOf(0.5f, 2), ahead, {}, one, {0.5f, 0, 0}, z, far, true, {0.5f, 0, 5}, {1, 0, 0}, 5},
      {"a capsule laid along the ray", capsuleOf(0.5f, 2), ahead, {90, 0, 0}, one, {}, z, far, true, {0, 0, 4}, {0, 0, -1}, 4},
      {"the ground from above", groundPlane(), {}, {}, one, {0, 10, 0}, down, far, true, {0, 0, 0}, {0, 1, 0}, 10},
      {"the ground on a slant", groundPlane(), {}, {}, one, {0, 4, 0}, {3, -4, 0}, far, true, {3, 0, 0}, {0, 1, 0}, 5},
      {"the ground at its object's height", groundPlane(), {0, 2, 0}, {}, one, {0, 5, 0}, down, far, true, {0, 2, 0}, {0, 1, 0}, 3},
      {"a ray from below the ground, upwards", groundPlane(), {}, {}, one, {0, -1, 0}, {0, 1, 0}, far, false, {}, {}, 0},
      {"a ray from below the ground, downwards", groundPlane(), {}, {}, one, {0, -1, 0}, down, far, false, {}, {}, 0},
      {"a ray level with the ground above it", groundPlane(), {}, {}, one, {0, 1, 0}, z, far, false, {}, {}, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A world per case, not the fixture's, so the target is the one object the test puts there and
    // a miss can't be spoilt by an earlier case's shape.
    TestWorld w;
    ASSERT_TRUE(w.start());
    SceneObject& o = w.world->createObject("Target");
    o.transform().setPosition(c.position);
    o.transform().setEulerAngles(c.euler);
    o.transform().setLocalScale(c.scale);
    // The shape goes on after the object has been placed, turned and scaled, so the collider must
    // take up a transform that was set before it existed.
    c.shape(o);
    auto hit = w.world->system<PhysicsWorld>()->raycast(c.origin, c.direction, c.maxDistance);
    // This is checked before the hit is read, because the lines below follow the optional. Being
    // fatal, a wrong answer here also ends the remaining cases.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!hit) continue;
    EXPECT_TRUE(near(hit->point, c.point)) << "hit point";
    EXPECT_TRUE(near(hit->normal, c.normal)) << "normal";
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_EQ(hit->object, &o);
    EXPECT_EQ(hit->collider, o.getComponent<Collider>());
  }
}

TEST_F(PhysicsTest, TheNearestHitWinsWhateverTheCreationOrder) {
  // The middle sphere is made first and the near one second, so neither taking the first created
  // nor the last created would give the right answer. Aside stands 5 away from the ray with a
  // radius of 1 and must not appear in any list.
  sphere("Middle", {0, 0, 10});
  sphere("Near", {0, 0, 5});
  sphere("Far", {0, 0, 15});
  sphere("Aside", {5, 0, 10});
  EXPECT_EQ(firstHit({}, {0, 0, 1}), "Near");

  std::vector<std::string> names;
  std::vector<float> distances;
  // The names and distances are gathered in the order returned, so the comparison also demands
  // that raycastAll sorts from near to far. The distances are the centres less the radius: 5 - 1,
  // 10 - 1 and 15 - 1.
  for (const RaycastHit& h : physics().raycastAll({}, {0, 0, 1})) {
    names.push_back(h.object->name());
    distances.push_back(h.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle", "Far"}));
  EXPECT_EQ(distances, (std::vector<float>{4, 9, 14}));
  EXPECT_TRUE(physics().raycastAll({}, {0, 0, 1}, 8).size() == 1) << "only Near lies within 8";
}

TEST_F(PhysicsTest, MasksLetRaysPassThroughExcludedLayers) {
  sphere("Near", {0, 0, 5}).setLayer(3);
  sphere("Far", {0, 0, 10});
  struct Case {
    LayerMask mask;
    const char* expected;
  };
  // A mask names the layers a ray may hit. Near is on layer 3, so leaving out that bit lets the
  // ray go on to Far, while the bit of layer 5 alone matches neither sphere.
  const Case cases[] = {{kAllLayers, "Near"}, {~layerBit(3), "Far"}, {layerBit(3), "Near"}, {layerBit(5), "nothing"}};
  for (const Case& c : cases) EXPECT_EQ(firstHit({}, {0, 0, 1}, c.mask), c.expected) << "mask " << c.mask;
}

TEST_F(PhysicsTest, DisabledInactiveDestroyedAndIgnoredTriggersAreNotHit) {
  struct Case {
    const char* what;
    // The function show undoes hide. It is null where the case has no way back to test, and the
    // loop then skips the second half.
    std::function<void(SceneObject& near, SceneObject& parent)> hide, show;
    TriggerQuery triggers = TriggerQuery::Include;
  };
  const Case cases[] = {
      {"a disabled collider", [](SceneObject& n, SceneObject&) { n.getComponent<Collider>()->setEnabled(false); },
       [](SceneObject& n, SceneObject&) { n.getComponent<Collider>()->setEnabled(true); }},
      {"an inactive object", [](SceneObject& n, SceneObject&) { n.setActive(false); },
       [](SceneObject& n, SceneObject&) { n.setActive(true); }},
      {"an object under an inactive parent", [](SceneObject&, SceneObject& p) { p.setActive(false); },
       [](SceneObject&, SceneObject& p) { p.setActive(true); }},
      {"a trigger when triggers are ignored", [](SceneObject& n, SceneObject&) { n.getComponent<Collider>()->isTrigger = true; },
       nullptr, TriggerQuery::Ignore},
      {"a destroyed object", [this](SceneObject& n, SceneObject&) { t.world->destroyNow(n); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& parent = make("Parent");
    SceneObject& near = sphere("Near", {0, 0, 5});
    // Near hangs under Parent so that one case can hide it through its ancestor without touching
    // Near itself. Parent stands at the origin, so Near's place is the same either way.
    near.setParent(&parent);
    SceneObject& far = sphere("Far", {0, 0, 10});
    c.hide(near, parent);
    EXPECT_EQ(firstHit({}, {0, 0, 1}, kAllLayers, c.triggers), "Far");
    // Overlap queries must leave out the same things as rays. The probe sits at Near's centre and
    // reaches to z 5.5, well short of Far's surface at z 9, so an empty result means that Near was
    // skipped.
    EXPECT_TRUE(physics().overlapSphere({0, 0, 5}, 0.5f, kAllLayers, c.triggers).empty());
    if (c.show) {
      c.show(near, parent);
      EXPECT_EQ(firstHit({}, {0, 0, 1}), "Near") << "once back";
    }
    // Near goes with its parent, or is gone already in the destroyed case, so only Parent and Far
    // are destroyed here. Leaving them would put a second Near in the next case's way.
    t.world->destroyNow(parent);
    t.world->destroyNow(far);
    steps(1);
  }
}

// The physics world walks its members through plain pointers. Whatever dies is let go before the
// world frees it, also when the frame that frees it holds no physics step (the sanitizer build
// catches a walk over freed memory).
TEST_F(PhysicsTest, WhatDiedIsLetGoBeforeItsMemoryIsFreedEvenWithoutAStep) {
  ground();
  SceneObject& falling = sphere("Falling", {0, 5, 0});
  falling.addComponent<Rigidbody>();
  SceneObject& carrier = sphere("Carrier", {0, 0, 10});
  carrier.addComponent<Rigidbody>();
  sphere("Far", {0, 0, 20});
  // One full step first, so that the physics world has taken in the bodies and colliders before
  // any of them dies.
  steps(1);
  // Two ways of dying are covered: a whole object destroyed at once, and a single component handed
  // to destroy and cleared away by the next frame.
  t.world->destroyNow(falling);
  t.world->destroy(*carrier.getComponent<Rigidbody>());  // the collider stays, its body goes
  t.frames(1, 0.001);                                     // frees the dead; too short for a step
  // The ray runs at height 5 through the place where Falling was. Carrier and Far stand near
  // height 0 with a radius of 1, so nothing else is in reach.
  EXPECT_EQ(firstHit({0, 5, -5}, {0, 0, 1}), "nothing");
  auto hit = physics().raycast({0, 0, 5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &carrier);
  EXPECT_EQ(hit->rigidbody, nullptr) << "the carrier's body is gone";
  EXPECT_EQ(physics().groundHeightBelow({0, 3, 0}), 0.0f);
  // Full steps after the freeing walk the bodies and colliders again, and the last ray shows that
  // Carrier's collider came through them.
  steps(2);
  EXPECT_EQ(firstHit({0, 0, 5}, {0, 0, 1}), "Carrier");
}

// A collider keeps a plain pointer to the body that moves it. Each way a body stops being the one
// (it goes, its object goes inactive first, the collider moves out from under it and perhaps back,
// a nearer body comes) must make the collider look again, for the step and for a ray.
TEST_F(PhysicsTest, AColliderLooksItsBodyUpAgainWhenTheBodyStopsBeingIt) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& carrier, SceneObject& part, SceneObject& other)> change;
    const char* expected;  // the name of the body's object, or nullptr
  };
  const Case cases[] = {
      {"the body goes", [this](SceneObject& c, SceneObject&, SceneObject&) { t.world->destroy(*c.getComponent<Rigidbody>()); },
       nullptr},
      {"its object goes inactive, then the body goes",
       [this](SceneObject& c, SceneObject&, SceneObject&) {
         // The order matters: the object goes inactive while its body still exists, the body is
         // destroyed and freed in that state, and only then does the object come back. Its
         // collider must not return with the body it had before.
         c.setActive(false);
         t.world->destroy(*c.getComponent<Rigidbody>());
         t.frames(1, 0.001);
         c.setActive(true);
       },
       nullptr},
      {"the part moves under another body, then the old one goes",
       [this](SceneObject& c, SceneObject& p, SceneObject& o) {
         p.setParent(&o);
         t.world->destroy(*c.getComponent<Rigidbody>());
       },
       "Other"},
      {"the part moves away and back, then the body goes",
       [this](SceneObject& c, SceneObject& p, SceneObject& o) {
         p.setParent(&o);
         // The step in between lets the collider take up Other's body before it moves back, so the
         // case covers a link that was made anew and not just one left untouched.
         steps(1);
         p.setParent(&c);
         t.world->destroy(*c.getComponent<Rigidbody>());
       },
       nullptr},
      {"the part gets a body of its own", [](SceneObject&, SceneObject& p, SceneObject&) { p.addComponent<Rigidbody>(); },
       "Part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& carrier = make("Carrier", {0, 50, 0});
    // Without gravity the two bodies stay where they were put, and Part with them, so a case
    // differs from the others only by its change.
    carrier.addComponent<Rigidbody>().useGravity = false;
    SceneObject& part = sphere("Part", {0, 50, 10}, 0.5f);
    part.setParent(&carrier);
    SceneObject& other = make("Other", {0, 50, 20});
    other.addComponent<Rigidbody>().useGravity = false;
    steps(2);  // the link is made and kept
    c.change(carrier, part, other);
    t.frames(1, 0.001);  // frees what died
    steps(2);
    // The place is read after the steps, because in the last case Part has a body of its own with
    // gravity on and has dropped a little by now.
    const Vec3 at = part.transform().position();
    // Starting 5 before Part's centre, the ray meets its surface after 4.5. Carrier and Other have
    // no colliders, so Part is the one thing it can strike.
    auto hit = physics().raycast(at - Vec3{0, 0, 5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &part);
    // A null body is turned into the word "none" on both sides, so the comparison never follows a
    // null pointer and a failure shows a name.
    EXPECT_EQ(hit->rigidbody ? hit->rigidbody->object().name() : std::string("none"),
              c.expected ? std::string(c.expected) : std::string("none"));
    // The ray and the collider's own answer must name the same body, so the two ways of asking
    // can't drift apart.
    EXPECT_EQ(part.getComponent<Collider>()->attachedRigidbody(), hit->rigidbody);
    t.world->destroyNow(carrier);
    t.world->destroyNow(other);
    // Part hangs under Carrier or Other, whichever the case left it with, and is gone once that
    // parent is destroyed. The check keeps it from being destroyed twice.
    if (part.alive()) t.world->destroyNow(part);
    steps(1);
  }
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesItOnTheMaskedLayers) {
  // The query is a sphere of radius 2 about the origin. Touching has its surface at 3 - 1 = 2,
  // which counts as inside; Outside is 3.5 - 1 = 2.5 away, and the ground 5. Hidden lies well
  // within reach and is kept out by its layer alone.
  sphere("Inside", {0.5f, 0, 0}, 0.1f);
  sphere("Touching", {3, 0, 0}, 1);  // surface exactly at the query's edge
  sphere("Outside", {0, 3.5f, 0}, 1);
  make("Crate", {0, 0, -2.2f}).addComponent<BoxCollider>();  // face 1.7 away
  sphere("Hidden", {0, 0, 1}, 0.5f).setLayer(8);
  ground(-5);
  std::vector<std::string> names;
  // The names are compared as a list, not as a set, so the test also expects the colliders in the
  // order they were made.
  for (Collider* c : physics().overlapSphere({}, 2, ~layerBit(8))) names.push_back(c->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Inside", "Touching", "Crate"}));
}

// The physics world keeps each collider's shape and body between queries. Every change that moves,
// resizes, re-parents or re-bodies a collider must show in the very next query.
TEST_F(PhysicsTest, QueriesSeeEveryChangeToAColliderItsObjectOrItsBodyAtOnce) {
  struct Seen {
    std::string hit;       // what a ray along +z from the origin hits first
    std::string body;      // the body the hit reports
    float distance = 0;
  };
  // Casts the same ray each time and turns the answer into plain values. On a miss the body stays
  // empty, which differs from the "none" given for a hit on a collider without a body.
  auto look = [&] {
    auto hit = physics().raycast({}, {0, 0, 1});
    if (!hit) return Seen{"nothing", "", 0};
    return Seen{hit->object->name(), hit->rigidbody ? hit->rigidbody->object().name() : "none", hit->distance};
  };
  struct Case {
    const char* what;
    std::function<void(SceneObject& target, SceneObject& holder, SceneObject& other)> change;
    // Distances are the target's new centre less its radius. Scaling the holder by 2 puts the
    // centre at 10 with radius 2, giving 8. Keeping the local place under Other gives 20 + 5 - 1 =
    // 24, while keeping the world place leaves 4.
    Seen expected;
  };
  // Target: a unit sphere at z 5 under Holder (at the origin); Other: an empty object at (0, 0, 20).
  const Case cases[] = {
      {"the target moved off the ray", [](SceneObject& t, SceneObject&, SceneObject&) { t.transform().setPosition({3, 0, 5}); },
       {"Far", "none", 29}},
      {"the target moved nearer", [](SceneObject& t, SceneObject&, SceneObject&) { t.transform().setLocalPosition({0, 0, 3}); },
       {"Target", "none", 2}},
      {"the holder moved", [](SceneObject&, SceneObject& h, SceneObject&) { h.transform().setPosition({0, 0, 2}); },
       {"Target", "none", 6}},
      {"the holder turned", [](SceneObject&, SceneObject& h, SceneObject&) { h.transform().rotate({0, 90, 0}); },
       {"Far", "none", 29}},
      {"the holder scaled", [](SceneObject&, SceneObject& h, SceneObject&) { h.transform().setLocalScale({2, 2, 2}); },
       {"Target", "none", 8}},
      {"the radius grown", [](SceneObject& t, SceneObject&, SceneObject&) { t.getComponent<SphereCollider>()->radius = 2; },
       {"Target", "none", 3}},
      {"the centre moved", [](SceneObject& t, SceneObject&, SceneObject&) { t.getComponent<SphereCollider>()->center = {0, 0, -2}; },
       {"Target", "none", 2}},
      {"re-parented, keeping its place", [](SceneObject& t, SceneObject&, SceneObject& o) { t.setParent(&o); },
       {"Target", "none", 4}},
      {"re-parented, keeping its local place", [](SceneObject& t, SceneObject&, SceneObject& o) { t.setParent(&o, false); },
       {"Target", "none", 24}},
      {"a body added to the holder", [](SceneObject&, SceneObject& h, SceneObject&) { h.addComponent<Rigidbody>().isKinematic = true; },
       {"Target", "Holder", 4}},
      {"a body added to the target itself", [](SceneObject& t, SceneObject& h, SceneObject&) {
         // Both objects get a body, the holder first, and the hit must name the target's: the
         // nearest body going up from the collider wins. They are kinematic so that no body moves
         // by itself.
         h.addComponent<Rigidbody>().isKinematic = true;
         t.addComponent<Rigidbody>().isKinematic = true;
       },
       {"Target", "Target", 4}},
      {"re-parented under a body", [](SceneObject& t, SceneObject&, SceneObject& o) {
         // Other has its body before the target moves under it, so here the change of parent alone
         // must bring the new body in.
         o.addComponent<Rigidbody>().isKinematic = true;
         t.setParent(&o);
       },
       {"Target", "Other", 4}},
      {"the collider switched off", [](SceneObject& t, SceneObject&, SceneObject&) { t.getComponent<Collider>()->setEnabled(false); },
       {"Far", "none", 29}},
      {"the collider destroyed", [this](SceneObject& t, SceneObject&, SceneObject&) { t.world()->destroy(*t.getComponent<Collider>()); steps(1); },
       {"Far", "none", 29}},
      {"a nearer collider added", [](SceneObject&, SceneObject&, SceneObject& o) {
         o.transform().setPosition({0, 0, 2});
         o.addComponent<SphereCollider>().radius = 0.5f;
       },
       {"Other", "none", 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& holder = make("Holder");
    SceneObject& target = sphere("Target", {0, 0, 5});
    target.setParent(&holder);
    SceneObject& other = make("Other", {0, 0, 20});
    // Far stands behind the target on the same ray, so a target that leaves the ray shows up as a
    // hit at 30 - 1 = 29 and not as a bare miss.
    SceneObject& far = sphere("Far", {0, 0, 30});
    // Asked before the change, so the shapes and bodies are known when it comes.
    ASSERT_EQ(look().hit, "Target");
    // Asking before and after a step covers what is kept by a query as well as what is kept by a
    // step, before the change comes.
    steps(1);
    ASSERT_EQ(look().hit, "Target");
    c.change(target, holder, other);
    // No step runs between the change and this query, so a refresh that waited for the next step
    // would fail here.
    const Seen seen = look();
    EXPECT_EQ(seen.hit, c.expected.hit);
    EXPECT_EQ(seen.body, c.expected.body);
    EXPECT_NEAR(seen.distance, c.expected.distance, 1e-4f);
    // The target is under Holder, or under Other after a change of parent, and goes with it, so it
    // isn't in the list.
    for (SceneObject* o : {&holder, &other, &far}) t.world->destroyNow(*o);
    steps(1);
  }
}

// Every field a collider's shape is made from is seen by the next ray, whatever the kind of
// collider: the kept shape is checked against each of them.
TEST_F(PhysicsTest, EachShapeFieldOfEachColliderKindIsSeenByTheNextRay) {
  struct Case {
    const char* what;
    std::function<Collider&(SceneObject&)> make;
    std::function<void(Collider&)> change;
    // The ray starts 10 before the origin, so a default sphere of radius 0.5 is met at 9.5 and one
    // of radius 2 at 8. The value -1 stands for a miss.
    float before, after;  // where a ray down the z axis from z -10 meets the collider at the origin
  };
  // The centre is set to zero because a controller's capsule otherwise stands on its object's
  // position, and the ray at height 0 would pass its very bottom instead of its middle.
  auto controller = [](SceneObject& o) -> Collider& {
    auto& c = o.addComponent<CharacterController>();
    c.center = {};
    return c;
  };
  const Case cases[] = {
      {"a sphere's radius", [](SceneObject& o) -> Collider& { return o.addComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2; }, 9.5f, 8},
      {"a sphere's centre", [](SceneObject& o) -> Collider& { return o.addComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).center.z = -1; }, 9.5f, 8.5f},
      {"a box's size", [](SceneObject& o) -> Collider& { return o.addComponent<BoxCollider>(); },
       [](Collider& c) { static_cast<BoxCollider&>(c).size.z = 3; }, 9.5f, 8.5f},
      {"a box's centre", [](SceneObject& o) -> Collider& { return o.addComponent<BoxCollider>(); },
       [](Collider& c) { static_cast<BoxCollider&>(c).center.z = 2; }, 9.5f, 11.5f},
      {"a box's width, off the ray", [](SceneObject& o) -> Collider& {
         auto& box = o.addComponent<BoxCollider>();
         // Moved 2 aside, a box of width 1 covers x 1.5 to 2.5 and the ray misses it. Widened to 5
         // it covers -0.5 to 4.5, so a change of width alone turns the miss into a hit at 9.5.
         box.center.x = 2;
         return box;
       },
       [](Collider& c) { static_cast<BoxCollider&>(c).size.x = 5; }, -1, 9.5f},
      {"a capsule's height", [](SceneObject& o) -> Collider& {
         auto& capsule = o.addComponent<CapsuleCollider>();
         // The turn about x lays the upright capsule along the ray, so its height decides the
         // distance: half of 2 gives 10 - 1 = 9, half of 4 gives 8.
         o.transform().setEulerAngles({90, 0, 0});  // lying along z
         return capsule;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 4; }, 9, 8},
      {"a capsule's radius", [](SceneObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1; }, 9.5f, 9},
      {"a controller's radius", controller, [](Collider& c) { static_cast<CharacterController&>(c).radius = 1.5f; }, 9.5f, 8.5f},
      {"a controller's centre", controller, [](Collider& c) { static_cast<CharacterController&>(c).center = {0, 0, 3}; }, 9.5f, 12.5f},
  };
  // A hit's distance is never negative, so -1 can mark a miss in the same float and be compared
  // like the others.
  auto distance = [&] {
    auto hit = physics().raycast({0, 0, -10}, {0, 0, 1});
    return hit ? hit->distance : -1.0f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = make("Shape");
    Collider& collider = c.make(o);
    EXPECT_NEAR(distance(), c.before, 1e-4f);
    // The step between two equal readings shows that a step leaves the kept shape as it was. The
    // change after it must then reach the next ray without a further step.
    steps(1);
    EXPECT_NEAR(distance(), c.before, 1e-4f);
    c.change(collider);
    EXPECT_NEAR(distance(), c.after, 1e-4f);
    t.world->destroyNow(o);
  }
}

// A move of an object reaches the kept shapes of every collider below it, wherever the collider's
// object stands among siblings that carry none and however deep it is.
TEST_F(PhysicsTest, AMoveReachesEveryColliderBelowWhateverItsPlaceAmongItsSiblings) {
  SceneObject& holder = make("Holder");
  // Bare comes first among the siblings and Plain in the middle, both without a collider, and Arm
  // has none itself but carries Hand. A walk that stopped at an object without a collider would
  // leave some of the shapes behind.
  make("Bare").setParent(&holder);
  sphere("Near", {0, 0, 5}).setParent(&holder);
  make("Plain").setParent(&holder);
  SceneObject& arm = make("Arm", {0, 0, 10});
  arm.setParent(&holder);
  sphere("Hand", {0, 0, 15}).setParent(&arm);
  sphere("Last", {0, 0, 20}).setParent(&holder);
  const Vec3 along{0, 0, 1};
  // Asked before the move, so every shape is kept when it comes.
  ASSERT_EQ(firstHit({0, 0, 0}, along), "Near");
  // The later rays start past the spheres already checked: Near ends at z 6 and Hand at z 16, so
  // starting at 12 and at 17 lets Hand and Last be the first thing met.
  ASSERT_EQ(firstHit({0, 0, 12}, along), "Hand");
  ASSERT_EQ(firstHit({0, 0, 17}, along), "Last");
  steps(1);
  // Only the top object is moved. The spheres below it all shift by 3 in x, and with a radius of 1
  // they clear the old ray, which must then find nothing.
  holder.transform().setPosition({3, 0, 0});
  EXPECT_EQ(firstHit({3, 0, 0}, along), "Near");
  EXPECT_EQ(firstHit({3, 0, 12}, along), "Hand");
  EXPECT_EQ(firstHit({3, 0, 17}, along), "Last");
  EXPECT_EQ(firstHit({0, 0, 0}, along), "nothing");
}

// A body carried by another body, and a collider the carrier moves on a child: their shapes after a
// step are those of where the bodies moved them, to the bit, whether lifted onto the ground or left
// falling, and whichever body came first.
TEST_F(PhysicsTest, ACarriedBodysShapesFollowBothMovesOfAStep) {
  ground(0);
  for (bool carrierFirst : {false, true}) {
    // At 0.5 the carrier's sphere touches the ground from the start, so the steps have to lift it
    // back out; at 30 it is still falling when the five steps end.
    for (float height : {0.5f, 30.0f}) {
      SCOPED_TRACE(std::string(carrierFirst ? "carrier first" : "carried first") + ", at " + std::to_string(height));
      SceneObject& carrier = make("Carrier", {0, height, 0});
      SceneObject& carried = make("Carried", {0, height + 2, 0});
      carried.setParent(&carrier);
      // Head is set off to the side, so the carrier's spin swings it round and moves its centre. A
      // head on the axis of the spin would hide a missed rotation.
      SceneObject& head = make("Head", {0.5f, height + 0.25f, 0.75f});
      head.setParent(&carrier);  // moved by the carrier's body, as an animal's head is
      auto& box = carried.addComponent<BoxCollider>();
      auto& sphere = carrier.addComponent<SphereCollider>();
      sphere.radius = 0.5f;
      auto& headSphere = head.addComponent<SphereCollider>();
      headSphere.radius = 0.25f;
      auto addBodies = [&] {
        // The bodies are added in either order, because a step moves them one after the other and
        // the carried one is moved both by its own body and by its carrier's. The result must not
        // depend on which comes first.
        for (SceneObject* o : carrierFirst ? std::vector{&carrier, &carried} : std::vector{&carried, &carrier}) {
          auto& body = o->addComponent<Rigidbody>();
          body.angularVelocity = o == &carrier ? Vec3{0, 40, 10} : Vec3{30, 0, 0};
        }
      };
      addBodies();
      for (int i = 0; i < 5; ++i) {
        steps(1);
        for (const Collider* c : {static_cast<const Collider*>(&box), static_cast<const Collider*>(&sphere),
                                  static_cast<const Collider*>(&headSphere)}) {
          // The middle is the value the physics world keeps, while worldShape works the shape out
          // from the transforms as they stand now. The pointer is followed unchecked, since the
          // three objects asked have a solid collider each.
          const Vec3 middle = *solidColliderMiddle(c->object());
          const Shape fresh = c->worldShape();
          const Vec3 expected = std::holds_alternative<BoxShape>(fresh) ? std::get<BoxShape>(fresh).center
                                                                       : std::get<SphereShape>(fresh).center;
          // The bytes are compared, not the values within a tolerance, so a kept shape that is out
          // of date by the least rounding still fails. The objects move little in a step, and a
          // loose comparison could let that pass.
          ASSERT_EQ(std::memcmp(&middle, &expected, sizeof middle), 0)
              << c->object().name() << " step " << i << ": kept " << formatVec3(middle) << ", now " << formatVec3(expected);
        }
      }
      // Carried and Head hang under the carrier and go with it, leaving just the ground for the
      // next height.
      t.world->destroyNow(carrier);
      steps(1);
    }
  }
}

// A terrain keeps its world place between moves: rays, the ground height below a point and a body
// resting on it follow each move of the terrain or its parent at once, and a change of parent too.
TEST_F(PhysicsTest, TheTerrainGroundFollowsEveryMoveOfItsObjectAtOnce) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& land, SceneObject& holder, SceneObject& other)> change;
    // The hill is 6 high at the terrain's middle, so lifting by 3 gives 9, a parent lowered by 4
    // gives 2 and a new parent at height 10 gives 16. Slid 80 aside, the hill no longer reaches
    // the origin and the ground there is 0.
    float ground;  // the ground's height at (0, 0) after the change
  };
  const Case cases[] = {
      {"unmoved", [](SceneObject&, SceneObject&, SceneObject&) {}, 6},
      {"the terrain lifted", [](SceneObject& l, SceneObject&, SceneObject&) { l.transform().setLocalPosition({0, 3, 0}); }, 9},
      {"the terrain slid off the hill", [](SceneObject& l, SceneObject&, SceneObject&) { l.transform().setLocalPosition({80, 0, 0}); }, 0},
      {"its parent lowered", [](SceneObject&, SceneObject& h, SceneObject&) { h.transform().setPosition({0, -4, 0}); }, 2},
      {"re-parented, keeping its local place", [](SceneObject& l, SceneObject&, SceneObject& o) { l.setParent(&o, false); }, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& holder = make("Holder");
    SceneObject& other = make("Other", {0, 10, 0});
    SceneObject& land = make("Land");
    land.setParent(&holder);
    Terrain& terrain = land.addComponent<Terrain>();
    terrain.size = 200;
    terrain.resolution = 40;
    // The single feature puts the hill at the terrain's own (0, 0), so the height measured at the
    // world's origin tells whether the terrain's present place was used.
    terrain.features = {TerrainFeature{{0, 0}, std::nullopt, 30, 6}};
    land.addComponent<GroundCollider>();
    // Asked before the change, so the old place is what is kept.
    ASSERT_TRUE(physics().raycast({0, 50, 0}, {0, -1, 0}).has_value());
    steps(1);
    c.change(land, holder, other);
    auto hit = physics().raycast({0, 50, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, c.ground, 0.05f);
    // The ground height is asked apart from the ray, because both must follow the move and either
    // could be left with the old place. The check for a value comes first, since the next line
    // follows the optional.
    ASSERT_TRUE(physics().groundHeightBelow({0, 40, 0}).has_value());
    EXPECT_NEAR(*physics().groundHeightBelow({0, 40, 0}), c.ground, 0.05f);
    for (SceneObject* o : {&holder, &other}) t.world->destroyNow(*o);
    steps(1);
  }
}

// A body's colliders move with it only while the body is on; a body that goes away leaves its
// colliders where they stand, static.
TEST_F(PhysicsTest, CollidersFollowTheBodyThatMovesThemNowNotTheOneThatDid) {
  ground(-100);
  SceneObject& stone = sphere("Stone", {0, 10, 0}, 0.5f);
  // The pebble's centre lies right on the stone's surface, so the two overlap from the first step,
  // and a silent recorder really shows that pairs within one body are left out.
  SceneObject& pebble = sphere("Pebble", {0, 10.5f, 0}, 0.1f);
  pebble.setParent(&stone);
  Rigidbody& body = stone.addComponent<Rigidbody>();
  Recorder& pebbleHears = pebble.addComponent<Recorder>();
  steps(1);
  EXPECT_EQ(pebbleHears.count, 0) << "a body's own colliders never collide with each other";

  // One step has already run, so the stone has dropped by g * dt * dt, about 4 mm, and the
  // expected height includes that. The five steps with the body off must add nothing.
  body.setEnabled(false);
  steps(5);
  EXPECT_TRUE(near(stone.transform().position(), {0, 10 - 9.81f * kStep * kStep, 0}))
      << "a switched-off body should not fall";

  // Away from its body, the pebble is static: the stone falling past it now touches it.
  body.setEnabled(true);
  // The parent is cleared before the pebble is placed, so it no longer belongs to the stone's
  // body. It now waits 2 below the stone's start, in its path.
  pebble.setParent(nullptr);
  pebble.transform().setPosition({0, 8, 0});
  steps(60);
  EXPECT_EQ(pebbleHears.count, 1) << "the stone falling through the pebble should be heard once";
  EXPECT_TRUE(near(pebble.transform().position(), {0, 8, 0})) << "a pebble without a body stays put";

  auto hit = physics().raycast({0, 8, -5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &pebble);
  EXPECT_EQ(hit->rigidbody, nullptr);
  t.world->destroy(body);
  steps(1);
  // The ray comes from below because the stone has fallen past the pebble by now, so going up it
  // meets the stone first.
  hit = physics().raycast({0, -50, 0}, {0, 1, 0});  // the stone is below the pebble by now
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &stone);
  EXPECT_EQ(hit->rigidbody, nullptr) << "the stone's body is gone";
}

// Touching is remembered per pair: a pair that stops touching because one side was switched off,
// and touches again, is reported again; one that goes on touching is not.
TEST_F(PhysicsTest, AContactSwitchedOffAndOnIsReportedAgain) {
  Recorder& groundHears = ground().addComponent<Recorder>();
  // The centre is at the height of the radius, so the ball touches the ground from the start and
  // three steps are enough for the first report.
  SceneObject& ball = sphere("Ball", {0, 0.5f, 0}, 0.5f);
  ball.addComponent<Rigidbody>();
  steps(3);
  EXPECT_EQ(groundHears.count, 1);
  ball.getComponent<SphereCollider>()->setEnabled(false);
  // One step with the collider off lets the pair be seen apart. Without it the step that follows
  // would find the pair as it was and report nothing new.
  steps(1);
  ball.getComponent<SphereCollider>()->setEnabled(true);
  steps(3);
  EXPECT_EQ(groundHears.count, 2);
  // A second ball made at the same place is a new pair, even where the first one's memory was.
  t.world->destroyNow(ball);
  steps(1);
  SceneObject& again = sphere("Again", {0, 0.5f, 0}, 0.5f);
  again.addComponent<Rigidbody>();
  steps(3);
  EXPECT_EQ(groundHears.count, 3);
  EXPECT_EQ(groundHears.otherName, "Again");
}

// ================================================================================================
// Rigid bodies
// ================================================================================================

TEST_F(PhysicsTest, ABodyFallsByTheSemiImplicitEulerAmount) {
  auto& body = make("Stone", {0, 10, 0}).addComponent<Rigidbody>();
  steps(10);
  // v_n = -g n dt, y_n = y_0 - g dt^2 n(n+1)/2: velocity first, then position.
  EXPECT_NEAR(body.velocity.y, -9.81f * 10 * kStep, 1e-4f);
  // The sum 1 + 2 + ... + 10 is 55, because the first step already moves by the speed it has just
  // gained. Moving before the speed changes would give 45, so this figure tells the two orders
  // apart.
  EXPECT_NEAR(body.transform().position().y, 10 - 9.81f * kStep * kStep * 55, 1e-4f);
  EXPECT_EQ(body.transform().position().x, 0);
}

TEST_F(PhysicsTest, BodiesComeToRestWithTheirLowestPointOnTheGround) {
  struct Case {
    const char* what;
    ShapeSetup shape;
    Vec3 euler;
    // The height of the centre over the lowest point: half the diagonal of a unit square,
    // 0.707107, for the box on its edge, and half of the full height of 2 for the capsule.
    float restHeight;
  };
  const Case cases[] = {
      {"a sphere", sphereOf(0.5f), {}, 0.5f},
      {"a box on its edge", boxOf({1, 1, 1}), {0, 0, 45}, 0.707107f},
      {"an upright capsule", capsuleOf(0.5f, 2), {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    ASSERT_TRUE(w.start());
    w.world->createObject("Ground").addComponent<GroundCollider>();
    SceneObject& o = w.world->createObject("Body");
    o.transform().setPosition({1, 3, 2});
    o.transform().setEulerAngles(c.euler);
    c.shape(o);
    auto& body = o.addComponent<Rigidbody>();
    // That is three seconds, while the fall from height 3 takes less than one, so the body has
    // long been at rest when it is checked.
    w.frames(150, Time::kFixedStep);
    EXPECT_TRUE(near(o.transform().position(), {1, c.restHeight, 2}, 1e-3f));
    // Compared exactly: the speed must be cleared while the body rests, not left with the small
    // amount that gravity adds in a step.
    EXPECT_EQ(body.velocity.y, 0) << "still falling while on the ground";
  }
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreGravityAndForces) {
  SceneObject& o = make("Platform", {0, 2, 0});
  o.addComponent<SphereCollider>();
  auto& body = o.addComponent<Rigidbody>();
  body.isKinematic = true;
  // All four modes are tried, since some act on the velocity at once and others wait for the step,
  // and a kinematic body must refuse both kinds.
  for (ForceMode mode : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
    body.addForce({5, 5, 5}, mode);
    body.addTorque({0, 90, 0}, mode);
  }
  steps(20);
  EXPECT_TRUE(near(o.transform().position(), {0, 2, 0}));
  // The rotation is checked by turning the forward vector, which would swing sideways if any of
  // the torques about y had got through.
  EXPECT_TRUE(near(o.transform().rotation() * Vec3::forward(), Vec3::forward()));
  EXPECT_TRUE(near(body.velocity, {}));
  EXPECT_TRUE(near(body.angularVelocity, {}));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirNamesSay) {
  struct Case {
    ForceMode mode;
    const char* name;
    // Force divides by the mass and is spread over the step: 10 / 2 * 0.02 = 0.1. Acceleration
    // leaves out the mass: 0.2. Impulse divides by the mass but acts at once: 5. VelocityChange
    // does neither: 10.
    float atOnce, afterStep;  // x velocity of a mass of 2 pushed by 10 along x
  };
  const Case cases[] = {
      {ForceMode::Force, "Force", 0, 10.0f / 2 * kStep},
      {ForceMode::Acceleration, "Acceleration", 0, 10 * kStep},
      {ForceMode::Impulse, "Impulse", 10.0f / 2, 10.0f / 2},
      {ForceMode::VelocityChange, "VelocityChange", 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = make("Puck");
    auto& body = o.addComponent<Rigidbody>();
    body.mass = 2;
    body.useGravity = false;
    body.addForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(body.velocity.x, c.atOnce, 1e-6f) << "at once";
    steps(1);
    EXPECT_NEAR(body.velocity.x, c.afterStep, 1e-6f) << "after one step";
    // A second step without a new push must leave the speed alone, so a force that was waiting for
    // a step has to be cleared once it has been used.
    steps(1);
    EXPECT_NEAR(body.velocity.x, c.afterStep, 1e-6f) << "a push acts once, not every step";
    t.world->destroyNow(o);
  }
}

TEST_F(PhysicsTest, TorquesSpinTheBodyAboutWorldAxesInDegrees) {
  SceneObject& o = make("Top");
  auto& body = o.addComponent<Rigidbody>();
  body.useGravity = false;
  body.addTorque({0, 90, 0}, ForceMode::VelocityChange);
  EXPECT_TRUE(near(body.angularVelocity, {0, 90, 0}));
  // At 90 degrees a second, fifty steps of 0.02 s make a quarter turn, which takes forward to
  // right. The looser tolerance leaves room for the rounding of fifty small turns.
  steps(50);  // one second
  EXPECT_TRUE(near(o.transform().forward(), Vec3::right(), 1e-3f)) << "a quarter turn about y";

  // The spin is cleared first, so what is measured below comes from the second torque alone.
  body.angularVelocity = {};
  body.mass = 2;
  body.addTorque({0, 100, 0}, ForceMode::Force);
  steps(1);
  // The torque is divided by the plain mass, with no regard to shape: 100 / 2 * 0.02 gives 1
  // degree a second.
  EXPECT_TRUE(near(body.angularVelocity, {0, 100.0f / 2 * kStep, 0}));
}

TEST_F(PhysicsTest, WithTimeScaleZeroThereAreNoStepsAndNothingMoves) {
  ground();
  // The stone hangs 0.1 above the ground with a sideways speed, so any step that ran in spite of
  // the time scale would show in its height or its x.
  SceneObject& o = sphere("Stone", {0, 0.6f, 0}, 0.5f);
  auto& body = o.addComponent<Rigidbody>();
  auto& recorder = o.addComponent<Recorder>();
  body.velocity = {1, 0, 0};
  t.world->setTimeScale(0);
  t.frames(30);
  EXPECT_TRUE(near(o.transform().position(), {0, 0.6f, 0}));
  EXPECT_TRUE(near(body.velocity, {1, 0, 0}));
  EXPECT_EQ(recorder.count, 0);
  t.world->setTimeScale(1);
  steps(1);
  EXPECT_GT(o.transform().position().x, 0) << "moves again once time runs";
}

// ================================================================================================
// Character controller
// ================================================================================================

TEST_F(PhysicsTest, CharacterControllerStandsOnTheGroundAndNeverSinksBelowIt) {
  ground();
  struct Case {
    const char* what;
    float startHeight;
    Vec3 delta;
    Vec3 end;
    bool grounded;
  };
  // The controller's default capsule has its bottom at the object's position.
  const Case cases[] = {
      {"falling onto the ground", 0.5f, {0, -2, 0}, {0, 0, 0}, true},
      {"walking along the ground", 0, {1, -0.1f, 0}, {1, 0, 0}, true},
      {"landing exactly on the ground", 1, {0, -1, 0}, {0, 0, 0}, true},
      {"falling through the air", 5, {0, -1, 0}, {0, 4, 0}, false},
      {"jumping off the ground", 0, {0, 0.5f, 0}, {0, 0.5f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = make("Hunter", {0, c.startHeight, 0});
    auto& controller = o.addComponent<CharacterController>();
    // The controller's velocity is the distance moved over the frame's delta time, so a frame of
    // known length has to run before the move.
    steps(1);  // the frame's delta time is one step
    controller.move(c.delta);
    EXPECT_TRUE(near(o.transform().position(), c.end));
    EXPECT_EQ(controller.isGrounded(), c.grounded);
    // The speed comes from the way really covered, not the way asked for: falling from 0.5 with a
    // delta of -2 gives -0.5 / 0.02 = -25, not -100. Dividing by 0.02 makes rounding errors fifty
    // times larger, hence the wider tolerance.
    EXPECT_TRUE(near(controller.velocity(), (c.end - Vec3{0, c.startHeight, 0}) / kStep, 1e-2f)) << "velocity";
    t.world->destroyNow(o);
  }
}

TEST_F(PhysicsTest, ADisabledControllerDoesNotMoveAndSaysWhy) {
  SceneObject& o = make("Hunter", {0, 3, 0});
  auto& controller = o.addComponent<CharacterController>();
  controller.setEnabled(false);
  controller.move({1, 0, 0});
  EXPECT_TRUE(near(o.transform().position(), {0, 3, 0}));
  // Exactly one message is expected for one refused move. The assertion is fatal because the next
  // line reads the first entry.
  ASSERT_EQ(t.diagnostics.size(), 1u);
  EXPECT_NE(t.diagnostics[0].find("CharacterController on Hunter"), std::string::npos) << t.diagnostics[0];
}

// ================================================================================================
// Collision callbacks
// ================================================================================================

TEST_F(PhysicsTest, LandingOnTheGroundIsReportedOnceToBothObjects) {
  Recorder& groundHears = ground().addComponent<Recorder>();
  SceneObject& ball = sphere("Ball", {0, 2, 0}, 0.5f);
  ball.addComponent<Rigidbody>();
  Recorder& ballHears = ball.addComponent<Recorder>();
  Recorder& muted = ball.addComponent<Recorder>();
  // Two recorders sit on the same object and one is switched off, so the test tells apart a
  // collision the object hears from one a single component hears.
  muted.setEnabled(false);

  steps(200);  // lands after about 30 steps, then rests on the ground
  EXPECT_EQ(ballHears.count, 1) << "reported every step while resting?";
  EXPECT_EQ(groundHears.count, 1);
  EXPECT_EQ(muted.count, 0) << "a disabled component heard a collision";

  EXPECT_EQ(ballHears.otherName, "Ground");
  // The normal points from the other object towards the one that hears, so the ball gets up and
  // the ground, further down, gets the opposite.
  EXPECT_TRUE(near(ballHears.last.normal, {0, 1, 0}));
  EXPECT_NEAR(ballHears.last.point.y, 0, 1e-4f);
  // A fall from 2 to 0.5 covers 1.5, and sqrt(2 * 9.81 * 1.5) is about 5.4. The speed reported
  // must be the one before the landing stopped the ball.
  EXPECT_LT(ballHears.last.relativeVelocity.y, -4) << "the ball was falling at about 5.4 m/s";
  EXPECT_EQ(ballHears.last.rigidbody, nullptr) << "the ground has no body";
  EXPECT_EQ(groundHears.otherName, "Ball");
  EXPECT_TRUE(near(groundHears.last.normal, {0, -1, 0}));
  // Each side is told of the other's body: the ball gets null for the ground, and the ground gets
  // the ball's.
  EXPECT_EQ(groundHears.last.rigidbody, ball.getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, FallingThroughAStaticSphereIsReportedOnceWhenTheyMeet) {
  struct Case {
    const char* what;
    std::function<void(Collider&)> setup;
    int expected;
  };
  const Case cases[] = {
      {"a solid sphere", [](Collider&) {}, 1},
      {"a trigger sphere", [](Collider& c) { c.isTrigger = true; }, 0},
      {"a disabled sphere", [](Collider& c) { c.setEnabled(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& rock = sphere("Rock", {}, 0.5f);
    c.setup(*rock.getComponent<Collider>());
    Recorder& rockHears = rock.addComponent<Recorder>();
    SceneObject& ball = sphere("Ball", {0, 2, 0}, 0.5f);
    ball.addComponent<Rigidbody>();
    Recorder& ballHears = ball.addComponent<Recorder>();

    int overlappingSteps = 0;
    for (int i = 0; i < 60; ++i) {
      steps(1);
      // The two radii of 0.5 add up to 1, so the ball meets the rock when its centre comes down to
      // height 1. The rock doesn't hold it up, and the contact lasts for many steps.
      if (ball.transform().position().y < 1) ++overlappingSteps;
    }
    ASSERT_GT(overlappingSteps, 5) << "the test needs the spheres to overlap for several steps";
    EXPECT_EQ(ballHears.count, c.expected);
    EXPECT_EQ(rockHears.count, c.expected);
    // The trigger and the disabled sphere report nothing, so their recorders hold no collision to
    // look at.
    if (c.expected) {
      EXPECT_EQ(ballHears.otherName, "Rock");
      EXPECT_TRUE(near(ballHears.last.normal, {0, 1, 0}, 1e-3f)) << "the ball came from above";
      // The expected point is the rock's top. The step that finds the contact comes a little after
      // the first touch, so the tolerance is wider than elsewhere.
      EXPECT_TRUE(near(ballHears.last.point, {0, 0.5f, 0}, 1e-2f));
    }
    t.world->destroyNow(rock);
    t.world->destroyNow(ball);
  }
}

TEST_F(PhysicsTest, TwoBodiesMeetingHearOneCollisionEachSeenFromTheirOwnSide) {
  // Returns the recorder and not the object, since the recorder leads back to its object and so to
  // its body.
  auto launch = [&](const char* name, float x, float speed) -> Recorder& {
    SceneObject& o = sphere(name, {x, 0, 0}, 0.5f);
    auto& body = o.addComponent<Rigidbody>();
    body.useGravity = false;
    body.velocity = {speed, 0, 0};
    return o.addComponent<Recorder>();
  };
  Recorder& left = launch("Left", -2, 2);
  Recorder& right = launch("Right", 2, -2);
  // The centres start 4 apart and close at 4 a second. They touch when 1 apart, after about 0.75
  // s, and part after about 1.25 s, so the two seconds run here cover the whole passage.
  steps(100);  // they meet, pass through each other for a while, and part
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(left.otherName, "Right");
  EXPECT_TRUE(near(left.last.normal, {-1, 0, 0}, 1e-3f)) << "from Right towards Left";
  // The relative velocity is the hearer's own less the other's: 2 - (-2) = 4 for Left, and the
  // reverse for Right.
  EXPECT_TRUE(near(left.last.relativeVelocity, {4, 0, 0}));
  EXPECT_TRUE(near(right.last.normal, {1, 0, 0}, 1e-3f));
  EXPECT_TRUE(near(right.last.relativeVelocity, {-4, 0, 0}));
  EXPECT_EQ(right.last.rigidbody, left.object().getComponent<Rigidbody>());
}

// A row of balls, each overlapping the next, falls onto the ground together: a handful, and a herd
// whose contacts outnumber what a step sorts in place. Every contact is reported once however long
// they rest, and the ground hears the balls in the order they were made.
TEST_F(PhysicsTest, AHerdLandingTogetherHearsEachContactOnceInCreationOrder) {
  class Names : public Component {
   public:
    // Keeps the names in the order heard, which the ground's check needs and a mere count would
    // lose.
    void onCollision(const Collision& c) override { heard.push_back(c.object ? c.object->name() : "?"); }
    std::vector<std::string> heard;
  };
  // The ground is made first, or amid the balls, so its collider comes between theirs.
  for (auto [count, groundAt] : {std::pair{5, 0}, std::pair{150, 0}, std::pair{150, 70}}) {
    SCOPED_TRACE(std::to_string(count) + " balls, the ground made after " + std::to_string(groundAt));
    // These are pointers because the ground is made inside the loop. They are filled in for each
    // of the three setups, as groundAt is below count in all of them.
    SceneObject* floorMade = nullptr;
    Names* floorHearing = nullptr;
    std::vector<SceneObject*> balls;
    std::vector<std::string> made;
    for (int i = 0; i < count; ++i) {
      if (i == groundAt) {
        floorMade = &ground();
        floorHearing = &floorMade->addComponent<Names>();
      }
      made.push_back("Ball" + std::to_string(i));
      // At 0.9 apart with radii of 0.5, neighbours overlap by 0.1, while the next but one is 1.8
      // away and doesn't touch. A ball therefore has one or two neighbours to hear.
      balls.push_back(&sphere(made.back(), {static_cast<float>(i) * 0.9f, 2, 0}, 0.5f));
      balls.back()->addComponent<Rigidbody>();
      balls.back()->addComponent<Names>();
    }
    SceneObject& floor = *floorMade;
    const Names& floorHears = *floorHearing;
    steps(200);  // they land after about 30 steps and rest there
    // The ground's list is compared unsorted, so a wrong order fails as well as a missing or
    // repeated name.
    EXPECT_EQ(floorHears.heard, made);
    for (int i = 0; i < count; ++i) {
      std::vector<std::string> expected;
      // The first ball has no neighbour before it and the last none after it, so they expect two
      // names and the rest three.
      if (i > 0) expected.push_back(made[i - 1]);
      if (i + 1 < count) expected.push_back(made[i + 1]);
      expected.push_back("Ground");
      // A copy is sorted, because a ball meets its neighbours and the ground at different times
      // and the order among them isn't what is tested here. A contact reported twice still shows
      // as an extra name.
      std::vector<std::string> heard = balls[i]->getComponent<Names>()->heard;
      std::sort(heard.begin(), heard.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(heard, expected) << made[i];
    }
    for (SceneObject* b : balls) t.world->destroyNow(*b);
    t.world->destroyNow(floor);
  }
}

// ================================================================================================
// Scene data and bad values
// ================================================================================================

TEST(PhysicsSceneData, EveryComponentLoadsUnderItsPlainNameWithItsFields) {
  // The fixture isn't used, because its world has already started when the test body runs, and the
  // scene must be added before the start.
  TestWorld t;
  t.addScene("Main", R"({"objects": [
    {"name": "Ball", "layer": 4, "position": [0, 3, 0], "components": [
      {"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2, "isTrigger": true}},
      {"type": "Rigidbody", "fields": {"mass": 3, "velocity": [1, 2, 3], "angularVelocity": [0, 45, 0],
                                       "useGravity": false, "isKinematic": true, "drag": 0.5}}]},
    {"name": "Crate", "components": [{"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [1, 2, 3]}}]},
    {"name": "Pole", "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 1.5, 0], "radius": 0.25, "height": 3}}]},
    {"name": "Ground", "components": [{"type": "GroundCollider", "fields": {"isTrigger": false}}]},
    {"name": "Hunter", "components": [{"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "radius": 0.4, "height": 1.8}}]}]})");
  // The load error is passed along, so a misspelt type or field in the scene shows its reason and
  // not just a failed start.
  ASSERT_TRUE(t.start()) << t.world->lastLoadError().value_or("");

  auto& ball = t.component<SphereCollider>("Ball");
  EXPECT_TRUE(near(ball.center, {0, 1, 0}));
  EXPECT_EQ(ball.radius, 2);
  EXPECT_TRUE(ball.isTrigger);
  auto& body = t.component<Rigidbody>("Ball");
  EXPECT_EQ(body.mass, 3);
  EXPECT_TRUE(near(body.velocity, {1, 2, 3}));
  EXPECT_TRUE(near(body.angularVelocity, {0, 45, 0}));
  EXPECT_FALSE(body.useGravity);
  EXPECT_TRUE(body.isKinematic);
  EXPECT_EQ(body.drag, 0.5f);
  EXPECT_TRUE(near(t.component<BoxCollider>("Crate").size, {1, 2, 3}));
  EXPECT_EQ(t.component<CapsuleCollider>("Pole").height, 3);
  auto& hunter = t.component<CharacterController>("Hunter");
  EXPECT_EQ(hunter.radius, 0.4f);
  EXPECT_EQ(hunter.height, 1.8f);

  // Several of the loaded objects stand on the same vertical line, so the ray is limited to layer
  // 4, the ball's.
  auto hit = t.world->system<PhysicsWorld>()->raycast({0, 10, 0}, {0, -1, 0}, PhysicsWorld::kNoLimit, layerBit(4));
  ASSERT_TRUE(hit) << "the loaded ball is not in the physics world";
  EXPECT_EQ(hit->object->name(), "Ball");
  // The ball's object is at height 3, its centre 1 above that and its radius 2, so the top is at
  // 6. It is a trigger, and a ray hits triggers unless told to ignore them.
  EXPECT_NEAR(hit->point.y, 6, 1e-4f);
  EXPECT_EQ(hit->rigidbody, &body);
}

TEST_F(PhysicsTest, BadValuesAreReportedByNameAndChangeNothing) {
  SceneObject& o = make("Stone", {0, 5, 0});
  // Here the radius goes bad on a collider that is already live, while Late gets its bad radius
  // before it is ever activated. The two cover a change and a first reading.
  o.addComponent<SphereCollider>().radius = -1;
  SceneObject& late = make("Late", {0, -5, 0});
  late.setActive(false);
  late.addComponent<SphereCollider>().radius = -2;
  late.setActive(true);  // created only now, with the radius already set

  auto& body = o.addComponent<Rigidbody>();
  body.useGravity = false;
  // The impulse acts at once, so a value that got through would show in the velocity straight
  // away, without a step.
  body.addForce({NAN, 0, 0}, ForceMode::Impulse);
  EXPECT_TRUE(near(body.velocity, {})) << "a force that is not a number reached the body";
  body.mass = 0;
  body.addForce({2, 0, 0}, ForceMode::Impulse);
  // The impulse of 2 divided by a mass of 1 gives 2. Dividing by the stored 0 would give infinity
  // and carry the body off.
  EXPECT_TRUE(near(body.velocity, {2, 0, 0})) << "a mass of 0 reads as 1";
  steps(1);

  // Looks for a piece of text in any message, so the test depends neither on the order of the
  // messages nor on their exact ending.
  auto said = [&](std::string_view text) {
    for (const auto& line : t.diagnostics)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("SphereCollider on Late: radius -2")) << ::testing::PrintToString(t.diagnostics);
  EXPECT_TRUE(said("Rigidbody on Stone: refused a force")) << ::testing::PrintToString(t.diagnostics);
  EXPECT_TRUE(said("Rigidbody on Stone: mass 0")) << ::testing::PrintToString(t.diagnostics);
  // Going up from the origin, the ray has Stone ahead of it and Late behind it at height -5, so
  // the answer can only come from Stone.
  EXPECT_EQ(firstHit({0, 0, 0}, {0, 1, 0}), "Stone") << "a collider with a bad value still works";
}

}  // namespace
}  // namespace hunt
