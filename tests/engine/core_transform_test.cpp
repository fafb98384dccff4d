// Transforms in a hierarchy; the vector and rotation maths below them have their own tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

::testing::AssertionResult near(Vec3 got, Vec3 want) {
  // The 1e-4 tolerance absorbs float rounding from chained parent transforms. Returning an
  // AssertionResult lets a failed EXPECT_TRUE print both vectors.
  if (nearlyEqual(got, want, 1e-4f)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << formatVec3(got) << ", want " << formatVec3(want);
}

class CoreTransformTest : public ::testing::Test {
 protected:
  // Runs before each test, so each gets a fresh world and truck. If the start fails, the fatal
  // assertion makes googletest skip the test body, so nothing dereferences the null parent.
  void SetUp() override {
    ASSERT_TRUE(t.start());
    parent = &t.world->createObject("Truck");
    parent->transform().setPosition({1, 2, 3});
    // With this turn local +z points along world +x and local +x along world -z; the expected
    // values in the tests with a parent follow from that.
    parent->transform().setEulerAngles({0, 90, 0});  // its forward is the world's right
    parent->transform().setLocalScale({2, 2, 2});
  }

  TestWorld t;
  SceneObject* parent = nullptr;
};

// Each world position is the local one scaled, rotated, then moved by every ancestor. For the
// seat, (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and lands at (1, 2, 3) + (0, 0, -2) =
// (1, 2, 1).
TEST_F(CoreTransformTest, ChildrenFollowARotatedScaledParent) {
  SceneObject& seat = t.world->createObject("Seat", parent);
  seat.transform().setLocalPosition({1, 0, 0});
  SceneObject& rifle = t.world->createObject("Rifle", &seat);
  rifle.transform().setLocalPosition({0, 0, 1});

  EXPECT_TRUE(near(seat.transform().position(), {1, 2, 1})) << "one unit to the truck's right, scaled by 2";
  EXPECT_TRUE(near(rifle.transform().position(), {3, 2, 1})) << "one unit ahead of the seat, scaled by 2";
  EXPECT_TRUE(near(rifle.transform().forward(), Vec3::right()));
  EXPECT_TRUE(near(rifle.transform().lossyScale(), {2, 2, 2}));

  // Setting a world position runs the same steps backwards: the offset from the truck is (0, 0,
  // 2), which turns back to (-2, 0, 0) and halves to (-1, 0, 0).
  seat.transform().setPosition({1, 2, 5});
  EXPECT_TRUE(near(seat.transform().localPosition(), {-1, 0, 0}));
  EXPECT_TRUE(near(seat.transform().position(), {1, 2, 5}));
  EXPECT_TRUE(near(rifle.transform().position(), {3, 2, 5})) << "the rifle moves with its seat";

  // To face the world's forward under a parent turned 90, the seat needs a local yaw of -90,
  // reported as 270. The rifle swings with it to 2 units along +z from the seat: (1, 2, 7).
  seat.transform().setRotation(Quat::identity());
  EXPECT_TRUE(near(seat.transform().localEulerAngles(), {0, 270, 0}));
  EXPECT_TRUE(near(rifle.transform().forward(), Vec3::forward()));
  EXPECT_TRUE(near(rifle.transform().position(), {1, 2, 7}));
  EXPECT_TRUE(near(parent->transform().inverseTransformPoint(rifle.transform().position()), {-2, 0, 0}))
      << "the rifle, seen from the truck, in the truck's units";
}

TEST_F(CoreTransformTest, SetParentKeepsTheWorldPoseUnlessToldNot) {
  SceneObject& rifle = t.world->createObject("Rifle");
  rifle.transform().setPosition({0, 1, 0});
  rifle.transform().setEulerAngles({0, 30, 0});
  const Quat turned = rifle.transform().rotation();

  // Keeping the world pose means rewriting the local one: yaw 30 under a parent at 90 becomes -60,
  // read back as 300.
  rifle.setParent(parent);
  EXPECT_EQ(rifle.parent(), parent);
  EXPECT_TRUE(near(rifle.transform().position(), {0, 1, 0}));
  EXPECT_TRUE(nearlyEqual(rifle.transform().rotation(), turned));
  EXPECT_TRUE(near(rifle.transform().localEulerAngles(), {0, 300, 0}));

  // Back at the root, local and world pose are the same again, so the next step starts from a
  // local position of (0, 1, 0).
  rifle.setParent(nullptr);
  EXPECT_TRUE(near(rifle.transform().position(), {0, 1, 0}));
  EXPECT_TRUE(nearlyEqual(rifle.transform().rotation(), turned));

  // Here the local pose is kept and the world pose jumps: (0, 1, 0) doubles to (0, 2, 0), and
  // added to the truck's (1, 2, 3) gives (1, 4, 3).
  rifle.setParent(parent, /*keepWorldPose=*/false);
  EXPECT_TRUE(near(rifle.transform().localPosition(), {0, 1, 0}));
  EXPECT_TRUE(near(rifle.transform().position(), {1, 4, 3}));

  // Both the direct loop (its own parent) and the indirect one (a parent under its child) must
  // leave the hierarchy as it was.
  rifle.setParent(&rifle);
  parent->setParent(&rifle);
  EXPECT_EQ(rifle.parent(), parent) << "a parent loop is refused";
  EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(CoreTransformTest, LookAtTurnsForwardToTheTarget) {
  SceneObject& eye = t.world->createObject("Eye");
  eye.transform().setPosition({0, 0, 0});
  eye.transform().lookAt({10, 0, 0});
  EXPECT_TRUE(near(eye.transform().forward(), Vec3::right()));
  EXPECT_TRUE(near(eye.transform().up(), Vec3::up()));

  // The eye stands at the origin, so the direction to the truck is simply the truck's position,
  // normalized.
  eye.transform().lookAt(parent->transform());
  EXPECT_TRUE(near(eye.transform().forward(), Vec3{1, 2, 3}.normalized()));
  EXPECT_NEAR(eye.transform().right().y, 0, 1e-5) << "no roll: right stays level";

  const Quat before = eye.transform().rotation();
  // The direction has zero length here and cannot be normalized, so the old rotation has to stay.
  eye.transform().lookAt({0, 0, 0});
  EXPECT_TRUE(nearlyEqual(eye.transform().rotation(), before)) << "a target at its own position changes nothing";
}

TEST_F(CoreTransformTest, RotateAroundOrbitsAboutAnAxisThroughAPoint) {
  SceneObject& camera = t.world->createObject("Camera");
  camera.transform().setPosition({2, 0, 0});
  // The offset from the pivot, (1, 0, 0), turns to (0, 0, -1), which puts the camera at (1, 0,
  // -1).
  camera.transform().rotateAround({1, 0, 0}, Vec3::up(), 90);
  EXPECT_TRUE(near(camera.transform().position(), {1, 0, -1}));
  EXPECT_TRUE(near(camera.transform().forward(), Vec3::right())) << "turned with the orbit";
  // Three more quarter turns make 360 degrees; position and rotation must both come back without
  // noticeable drift.
  for (int i = 0; i < 3; ++i) camera.transform().rotateAround({1, 0, 0}, Vec3::up(), 90);
  EXPECT_TRUE(near(camera.transform().position(), {2, 0, 0})) << "a full circle";
  EXPECT_TRUE(near(camera.transform().forward(), Vec3::forward()));
}

TEST_F(CoreTransformTest, AxesFollowTheRotation) {
  // Positive yaw turns right, negative pitch looks up and positive roll lifts the right axis; a
  // sign change in any of them breaks a row.
  struct Case {
    Vec3 euler;
    Vec3 forward, right, up;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},    // turned right
      {{-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // looking up
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},    // rolled left
  };
  SceneObject& o = t.world->createObject("Scope");
  for (const Case& c : cases) {
    SCOPED_TRACE(formatVec3(c.euler));
    // Sets the whole rotation rather than adding to it, so no case depends on the one before.
    o.transform().setEulerAngles(c.euler);
    EXPECT_TRUE(near(o.transform().forward(), c.forward)) << "forward";
    EXPECT_TRUE(near(o.transform().right(), c.right)) << "right";
    EXPECT_TRUE(near(o.transform().up(), c.up)) << "up";
  }
}

}  // namespace
}  // namespace hunt
