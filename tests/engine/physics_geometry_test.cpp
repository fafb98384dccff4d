// The physics geometry as free functions of plain shapes (rays, contacts, bounds, spans) and the
// broad phase, without colliders or worlds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/broad_phase.h"
#include "engine/physics/geometry.h"

namespace hunt {
namespace {

using namespace geometry;

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  if (nearlyEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << formatVec3(actual) << ", expected " << formatVec3(expected);
}

const Quat kTurned45 = Quat::euler({0, 45, 0});

struct RayCase {
  std::string what;
  Shape shape;
  Vec3 origin, direction;
  bool hits;
  float t = 0;
  Vec3 normal{};
};

TEST(PhysicsGeometry, RaysEnterEachShapeAtItsNearSurfaceAndNeverFromInside) {
  const std::vector<RayCase> cases = {
      {"sphere from outside", SphereShape{{0, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
      {"sphere from inside", SphereShape{{0, 0, 0}, 1}, {0, 0, 0.5f}, {0, 0, 1}, false},
      {"sphere behind", SphereShape{{0, 0, -5}, 1}, {0, 0, 0}, {0, 0, 1}, false},
      {"sphere grazed", SphereShape{{1, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, true, 5, {-1, 0, 0}},
      {"sphere missed", SphereShape{{1.01f, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, false},
      {"sphere from its surface, heading in", SphereShape{{0, 0, 1}, 1}, {0, 0, 0}, {0, 0, 1}, true, 0, {0, 0, -1}},
      {"sphere from its surface, heading out", SphereShape{{0, 0, 1}, 1}, {0, 0, 0}, {0, 0, -1}, false},
      {"box face", BoxShape{{0, 0, 5}, Quat{}, {1, 1, 1}}, {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
      {"box from inside", BoxShape{{0, 0, 0}, Quat{}, {1, 1, 1}}, {0, 0, 0.5f}, {0, 0, 1}, false},
      {"turned box, its edge first", BoxShape{{0, 0, 5}, kTurned45, {1, 1, 1}}, {0, 0, 0}, {0, 0, 1}, true,
       5 - std::sqrt(2.0f)},
      {"capsule side", CapsuleShape{{0, -1, 5}, {0, 1, 5}, 0.5f}, {0, 0, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
      {"capsule cap", CapsuleShape{{0, -1, 5}, {0, 1, 5}, 0.5f}, {0, 5, 5}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
      {"capsule from inside", CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f}, {0, 0.9f, 0}, {0, 1, 0}, false},
      {"ground from above", GroundShape{2}, {3, 10, 4}, {0, -1, 0}, true, 8, {0, 1, 0}},
      {"ground from below", GroundShape{2}, {3, 1, 4}, {0, -1, 0}, false},
      {"ground, ray level", GroundShape{2}, {3, 10, 4}, {1, 0, 0}, false},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<RayHit> hit = rayHit(c.shape, c.origin, c.direction.normalized());
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!hit) continue;
    EXPECT_NEAR(hit->t, c.t, 1e-3f);
    EXPECT_NEAR(hit->normal.length(), 1, 1e-4f);
    if (c.normal != Vec3{}) {
      EXPECT_TRUE(near(hit->normal, c.normal));
    }
  }
}

// The quick test before a ray is tried must never throw away a shape the ray does hit in time.
TEST(PhysicsGeometry, TheQuickRayTestNeverRefusesAHit) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> u(-5, 5);
  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    const Vec3 at{u(random), u(random), u(random)};
    const Shape shape =
        i % 3 == 0   ? Shape{SphereShape{at, std::fabs(u(random)) / 2}}
        : i % 3 == 1 ? Shape{BoxShape{at, Quat::euler({u(random) * 30, u(random) * 30, 0}),
                                      {std::fabs(u(random)) / 3, std::fabs(u(random)) / 3, std::fabs(u(random)) / 3}}}
                     : Shape{CapsuleShape{at, at + Vec3{u(random), u(random), u(random)} / 2, std::fabs(u(random)) / 3}};
    const Vec3 origin{u(random), u(random), u(random)};
    const Vec3 d = Vec3{u(random), u(random), u(random)}.normalized();
    if (d == Vec3{}) continue;
    const float limit = std::fabs(u(random)) * 2;
    std::optional<RayHit> hit = rayHit(shape, origin, d);
    if (!hit || hit->t > limit) continue;
    ++hits;
    ASSERT_TRUE(mayHitWithin(shape, origin, d, limit)) << "ray " << i << " hits at " << hit->t << " within " << limit;
  }
  EXPECT_GT(hits, 100);  // enough hits to have tried the test
}

struct ContactCase {
  std::string what;
  Shape a, b;
  bool touching;
  Vec3 normal{};  // from b towards a; zero when any
};

TEST(PhysicsGeometry, ContactsSayWhetherTwoShapesTouchAndWhichWayApart) {
  const float slop = 1e-3f;
  const std::vector<ContactCase> cases = {
      {"spheres just touching", SphereShape{{0, 0, 0}, 1}, SphereShape{{2, 0, 0}, 1}, true, {-1, 0, 0}},
      {"spheres within the slop", SphereShape{{0, 0, 0}, 1}, SphereShape{{2.0005f, 0, 0}, 1}, true, {-1, 0, 0}},
      {"spheres apart", SphereShape{{0, 0, 0}, 1}, SphereShape{{2.01f, 0, 0}, 1}, false},
      {"sphere on a box's top", SphereShape{{0, 1.5f, 0}, 0.5f}, BoxShape{{0, 0, 0}, Quat{}, {1, 1, 1}}, true, {0, 1, 0}},
      {"sphere's centre inside a box", SphereShape{{0, 0, 0.9f}, 0.1f}, BoxShape{{0, 0, 0}, Quat{}, {1, 1, 1}}, true, {0, 0, 1}},
      {"box on a sphere (swapped)", BoxShape{{0, 0, 0}, Quat{}, {1, 1, 1}}, SphereShape{{0, 1.5f, 0}, 0.5f}, true, {0, -1, 0}},
      {"sphere beside a capsule", SphereShape{{1, 0.5f, 0}, 0.5f}, CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f}, true, {1, 0, 0}},
      {"sphere resting on the ground", SphereShape{{0, 1, 0}, 1}, GroundShape{0}, true, {0, 1, 0}},
      {"sphere above the ground", SphereShape{{0, 1.1f, 0}, 1}, GroundShape{0}, false},
      {"turned box, corner down", BoxShape{{0, std::sqrt(2.0f), 0}, Quat::euler({0, 0, 45}), {1, 1, 1}}, GroundShape{0}, true},
      {"capsule lying on the ground", CapsuleShape{{-1, 0.5f, 0}, {1, 0.5f, 0}, 0.5f}, GroundShape{0}, true, {0, 1, 0}},
      {"two grounds", GroundShape{0}, GroundShape{0}, false},
      {"box and capsule, by bounding spheres", BoxShape{{0, 0, 0}, Quat{}, {1, 1, 1}},
       CapsuleShape{{3, -1, 0}, {3, 1, 0}, 0.5f}, true},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Contact> found = contact(c.a, c.b, slop);
    ASSERT_EQ(found.has_value(), c.touching);
    if (found && c.normal != Vec3{}) {
      EXPECT_TRUE(near(found->normal, c.normal));
    }
  }
}

TEST(PhysicsGeometry, BoundsAndSpansCoverTheShapeAndNothingForTheGround) {
  std::optional<Bounds> box = boundsOf(BoxShape{{0, 0, 0}, kTurned45, {1, 1, 1}});
  ASSERT_TRUE(box);
  EXPECT_TRUE(near(box->max, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}));
  EXPECT_TRUE(near(box->min, -box->max));
  std::optional<Bounds> capsule = boundsOf(CapsuleShape{{0, 0, 0}, {0, 2, 0}, 0.5f});
  ASSERT_TRUE(capsule);
  EXPECT_TRUE(near(capsule->min, {-0.5f, -0.5f, -0.5f}));
  EXPECT_TRUE(near(capsule->max, {0.5f, 2.5f, 0.5f}));
  EXPECT_FALSE(boundsOf(GroundShape{3}));

  std::optional<Span> sphere = verticalSpan(SphereShape{{0, 2, 0}, 1});
  ASSERT_TRUE(sphere);
  EXPECT_FLOAT_EQ(sphere->low, 1);
  EXPECT_FLOAT_EQ(sphere->middle(), 2);
  std::optional<Span> both = merged(sphere, verticalSpan(CapsuleShape{{0, -3, 0}, {0, -1, 0}, 0.5f}));
  ASSERT_TRUE(both);
  EXPECT_FLOAT_EQ(both->low, -3.5f);
  EXPECT_FLOAT_EQ(both->high, 3);
  EXPECT_FALSE(verticalSpan(GroundShape{0}));
  EXPECT_TRUE(merged(std::nullopt, sphere));
}

// The step reads a body's vertical span from its colliders' bounds, so the two must agree to the
// bit, for every shape turned every way (a box's corners are rounded through its rotated axes).
TEST(PhysicsGeometry, BoundsSpanAShapeVerticallyExactlyAsItsSpanDoes) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1, 1), size(0, 3);
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int i = 0; i < 2000; ++i) {
    const Vec3 c{unit(random) * 50, unit(random) * 50, unit(random) * 50};
    const Quat q = Quat{unit(random), unit(random), unit(random), unit(random)}.normalized();
    const Vec3 h = i % 50 == 0 ? Vec3{} : Vec3{size(random), size(random), size(random)};
    const Shape shapes[] = {BoxShape{c, q, h}, SphereShape{c, h.x}, capsuleAlong(c, q * Vec3::up(), h.x, 2 * h.y + h.z)};
    for (const Shape& shape : shapes) {
      const std::optional<Bounds> b = boundsOf(shape);
      const std::optional<Span> s = verticalSpan(shape);
      ASSERT_TRUE(b && s);
      ASSERT_TRUE(same(b->min.y, s->low) && same(b->max.y, s->high))
          << "shape " << shape.index() << " at " << i << ": bounds " << b->min.y << " .. " << b->max.y << ", span "
          << s->low << " .. " << s->high;
    }
  }
}

// Every overlapping pair with a moving box in it, once each (pairs of two still boxes may come too,
// and are left out here), against comparing all with all: a few boxes and many (swept, and through the cells), clustered and far
// apart, with boxes without numbers, endless ones and ones touching only within the slop.
TEST(BroadPhase, PairsWithMovingAreExactlyTheOverlapsAMovingBoxIsIn) {
  BroadPhase phase;
  std::mt19937 random(17);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const size_t counts[] = {0, 1, 2, 5, 30, 200, BroadPhase::kSweepUpTo, BroadPhase::kSweepUpTo + 1, 900};
  for (size_t count : counts) {
    std::vector<BroadPhase::Box> boxes;
    // Rounds 4 and 5 nudge the last round's boxes along x, as a step moves them: the order the
    // phase kept from the call before is then nearly right, with a few boxes passing others.
    for (int round = 0; round < 6; ++round) {
      const float spread = round == 1 ? 1e4f : 8.0f;
      std::uniform_real_distribution<float> at(-spread, spread), size(0.01f, 1.5f), nudge(-0.3f, 0.3f);
      if (round >= 4) {
        for (auto& [b, id] : boxes) {
          const float dx = nudge(random);
          b.min.x += dx;
          b.max.x += dx;
        }
      } else {
        boxes.clear();
      }
      for (size_t i = boxes.size(); i < count; ++i) {
        Vec3 c{at(random), at(random) / 4, at(random)};
        Vec3 h{size(random), size(random), size(random)};
        Bounds b{c - h, c + h};
        if (i % 23 == 7) b.min.x = nan;
        if (i % 29 == 9) b.max.z = nan;
        if (i % 31 == 13) b.max.x = inf;
        if (i % 37 == 3 && i > 0) {  // just right of the last one, within the slop
          const Bounds& last = boxes[i - 1].first;
          b = Bounds{{last.max.x + 5e-4f, last.min.y, last.min.z}, {last.max.x + 1, last.max.y, last.max.z}};
        }
        boxes.push_back({b, 1000 + i});
      }
      const size_t moving = round == 3 ? count : count / 3 + (count > 0);
      std::vector<std::pair<size_t, size_t>> expected, found;
      for (size_t m = 0; m < boxes.size(); ++m)
        for (size_t n = m + 1; n < boxes.size(); ++n)
          if ((m < moving || n < moving) && boxes[m].first.overlaps(boxes[n].first, 1e-3f))
            expected.emplace_back(boxes[m].second, boxes[n].second);
      std::vector<BroadPhase::Box> given = boxes;
      phase.pairsWithMoving(given, moving, 1e-3f, found);
      for (auto& p : found) p = {std::min(p.first, p.second), std::max(p.first, p.second)};
      std::erase_if(found, [&](const auto& p) { return p.first >= 1000 + moving && p.second >= 1000 + moving; });
      std::sort(found.begin(), found.end());
      std::sort(expected.begin(), expected.end());
      ASSERT_EQ(found, expected) << count << " boxes, round " << round;
    }
  }
}

// Every pair that overlaps, once each, against comparing all with all: clustered, scattered far
// apart, with boxes too large for the cells among them, and call after call on the same phase.
TEST(BroadPhase, FindsExactlyThePairsThatOverlapCallAfterCall) {
  BroadPhase phase;
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    const float spread = round % 3 == 0 ? 1e5f : 20.0f;
    std::uniform_real_distribution<float> at(-spread, spread), size(0.1f, 2.0f);
    std::vector<BroadPhase::Box> boxes;
    const int count = 2 + round * 3;
    for (int i = 0; i < count; ++i) {
      Vec3 c{at(random), at(random) / 10, at(random)};
      Vec3 h{size(random), size(random), size(random)};
      if (i % 17 == 5) h = h * 40;  // spans many cells
      boxes.push_back({Bounds{c - h, c + h}, static_cast<size_t>(100 + i)});
    }
    std::vector<std::pair<size_t, size_t>> found, expected;
    phase.overlappingPairs(boxes, 1e-3f, found);
    for (size_t m = 0; m < boxes.size(); ++m)
      for (size_t n = m + 1; n < boxes.size(); ++n)
        if (boxes[m].first.overlaps(boxes[n].first, 1e-3f)) expected.emplace_back(boxes[m].second, boxes[n].second);
    for (auto& p : found) p = {std::min(p.first, p.second), std::max(p.first, p.second)};
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(found, expected) << "round " << round;
  }
}

// Scenery that stays put is kept only near what moves: never a box that touches a moving one, and of
// the rest, in a wide scattering, most go. A moving box too large for the cells keeps everything.
TEST(BroadPhase, KeepsEveryStillBoxAMovingOneTouches) {
  BroadPhase phase;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> at(-400, 400), size(0.1f, 4.0f);
  for (int round = 0; round < 20; ++round) {
    std::vector<BroadPhase::Box> boxes;
    const size_t moving = 1 + round % 6;
    for (size_t i = 0; i < 300; ++i) {
      Vec3 c{at(random), at(random) / 20, at(random)};
      if (i >= moving && i % 4 == 0) c = boxes[i % moving].first.min + Vec3{size(random), 0, size(random)};  // beside a mover
      Vec3 h{size(random), size(random), size(random)};
      if (i % 37 == 11) h = h * 30;  // spans many cells
      if (round == 19 && i == 0) h = Vec3{1e4f, 1, 1e4f};
      boxes.push_back({Bounds{c - h, c + h}, i});
    }
    std::vector<BroadPhase::Box> kept = boxes;
    phase.keepNearMoving(kept, moving, 1e-3f);
    std::vector<bool> isKept(boxes.size(), false);
    for (const auto& [b, i] : kept) isKept[i] = true;
    for (size_t m = 0; m < moving; ++m) ASSERT_TRUE(isKept[m]) << "round " << round << ": a moving box went";
    for (size_t n = moving; n < boxes.size(); ++n) {
      for (size_t m = 0; m < moving; ++m) {
        if (boxes[m].first.overlaps(boxes[n].first, 1e-3f)) {
          ASSERT_TRUE(isKept[n]) << "round " << round << ": still box " << n << " touches moving box " << m;
        }
      }
    }
    if (round == 19) {
      EXPECT_EQ(kept.size(), boxes.size());
    } else {
      EXPECT_LT(kept.size(), boxes.size() / 2) << "round " << round << ": the far scenery stayed";
    }
  }
}

// A step's handful of boxes is compared directly: exactly the still boxes that touch a moving one
// stay (within the slop, at an edge, through a box too large for any cell), in their order.
TEST(BroadPhase, KeepsExactlyTheTouchingStillBoxesOfAFew) {
  struct Case {
    const char* name;
    std::vector<Bounds> moving, still;
    std::vector<size_t> kept;  // payloads of the still boxes that stay, in order
  };
  const Bounds unit{{0, 0, 0}, {1, 1, 1}};
  auto at = [&](float x, float y = 0, float z = 0) { return Bounds{unit.min + Vec3{x, y, z}, unit.max + Vec3{x, y, z}}; };
  const std::vector<Case> cases = {
      {"nothing moves", {}, {at(0), at(0.5f)}, {}},
      {"overlapping and apart", {at(0)}, {at(0.5f), at(5), at(0, 0.9f)}, {0, 2}},
      {"faces touching, and a gap within the slop", {at(0)}, {at(1), at(0, 0, 1.0005f)}, {0, 1}},
      {"a gap past the slop", {at(0)}, {at(1.01f), at(0, -1.01f)}, {}},
      {"a huge still box under everything", {at(0), at(50)}, {Bounds{{-1e6f, -2, -1e6f}, {1e6f, 0, 1e6f}}, at(25)}, {0}},
      {"each of two movers keeps its own", {at(0), at(50)}, {at(50.5f), at(20), at(-0.5f)}, {0, 2}},
  };
  BroadPhase phase;
  for (const Case& c : cases) {
    std::vector<BroadPhase::Box> boxes;
    for (size_t i = 0; i < c.moving.size(); ++i) boxes.push_back({c.moving[i], 100 + i});
    for (size_t i = 0; i < c.still.size(); ++i) boxes.push_back({c.still[i], i});
    phase.keepNearMoving(boxes, c.moving.size(), 1e-3f);
    ASSERT_GE(boxes.size(), c.moving.size()) << c.name;
    std::vector<size_t> kept;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (i < c.moving.size())
        EXPECT_EQ(boxes[i].second, 100 + i) << c.name << ": a moving box went or moved";
      else
        kept.push_back(boxes[i].second);
    }
    EXPECT_EQ(kept, c.kept) << c.name;
  }
}

// Two boxes a continent apart number a handful of cells, not the ground between them.
TEST(BroadPhase, NumbersOnlyTheCellsItsBoxesReach) {
  BroadPhase phase;
  std::vector<BroadPhase::Box> boxes = {{Bounds{{-1, 0, -1}, {1, 1, 1}}, 0},
                                        {Bounds{{9e5f, 0, 9e5f}, {9e5f + 2, 1, 9e5f + 2}}, 1}};
  std::vector<std::pair<size_t, size_t>> found;
  phase.overlappingPairs(boxes, 1e-3f, found);
  EXPECT_TRUE(found.empty());
  EXPECT_LE(phase.cellsUsed(), 8u);
}

}  // namespace
}  // namespace hunt
