/*
 * Checks the rotation and matrix maths against hand-worked results and against identities such as
 * a rotation rebuilt from its own Euler angles. Most tests run rotations over the basis vectors or
 * compare two rotations by the angle between them, because one rotation can have several sets of
 * numbers. Exact equality is kept for results that must be the very value asked for, such as the
 * target of a finished turn or the identity given for a singular matrix.
 */
#include "engine/math.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace hunt {

// The printers sit in hunt itself, not in the unnamed namespace below, so that gtest finds them by
// argument-dependent lookup when it prints a failed comparison.
std::ostream& operator<<(std::ostream& os, Vec3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, Quat q) {
  return os << "quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

bool isFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Difference of two angles in degrees, going the short way round.
float angleGap(float a, float b) {
  // For 359 and 1 the difference is 358, and the smaller of 358 and 2 gives 2, so readings on both
  // sides of the wrap count as close.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST(QuatTest, RotatesBasisVectorsInTheGamesConventions) {
  struct Case {
    const char* what;
    Quat rotation;
    Vec3 in, expected;
  };
  // The cases with two angles fix the order. With pitch first, euler(90, 90, 0) takes forward
  // down, and yaw leaves down alone; with yaw first, forward would turn right and pitch would
  // leave it there.
  const std::vector<Case> cases = {
      {"yaw 90 turns forward to the right", Quat::euler(0, 90, 0), Vec3::forward(), Vec3::right()},
      {"pitch 90 looks down", Quat::euler(90, 0, 0), Vec3::forward(), {0, -1, 0}},
      {"roll 90 turns right to up", Quat::euler(0, 0, 90), Vec3::right(), Vec3::up()},
      {"pitch is applied before yaw", Quat::euler(90, 90, 0), Vec3::forward(), {0, -1, 0}},
      {"roll is applied before yaw", Quat::euler(0, 90, 90), Vec3::right(), Vec3::up()},
      {"roll is applied before pitch", Quat::euler(90, 0, 90), Vec3::right(), Vec3::forward()},
      {"angleAxis about up", Quat::angleAxis(90, Vec3::up()), Vec3::forward(), Vec3::right()},
      {"angleAxis normalises its axis", Quat::angleAxis(90, {0, 5, 0}), Vec3::forward(),
       Vec3::right()},
      {"angleAxis about no axis is no rotation", Quat::angleAxis(90, {}), Vec3::forward(),
       Vec3::forward()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(nearlyEqual(c.rotation * c.in, c.expected))
        << c.what << ": got " << (c.rotation * c.in) << ", expected " << c.expected;
  }
}

TEST(QuatTest, EulerAnglesRoundTripIncludingGimbalLock) {
  struct Case {
    Vec3 in;
    std::optional<Vec3> expected;  // set where the angles themselves are unambiguous
  };
  // At pitch 90, yaw and roll turn about the same line and only their difference counts: (90, 30,
  // 40) is the same rotation as (90, 350, 0). Such rows, and pitches past 90, have no single right
  // answer and are judged only by the rotation they give. The rows at exactly 90 and -90 with roll
  // 0 do expect that roll back.
  const std::vector<Case> cases = {
      {{0, 0, 0}, Vec3{0, 0, 0}},
      {{10, 20, 30}, Vec3{10, 20, 30}},
      {{-30, 45, -60}, Vec3{330, 45, 300}},
      {{45, 400, -10}, Vec3{45, 40, 350}},
      {{89.9f, 10, 20}, Vec3{89.9f, 10, 20}},
      {{-89.9f, 200, 300}, Vec3{270.1f, 200, 300}},
      {{90, 30, 0}, Vec3{90, 30, 0}},
      {{-90, 30, 0}, Vec3{270, 30, 0}},
      {{90, 30, 40}, std::nullopt},
      {{-90, 120, 70}, std::nullopt},
      {{89.999f, 15, 25}, std::nullopt},
      {{90.001f, 15, 25}, std::nullopt},
      {{180, 0, 0}, std::nullopt},
      {{135, 60, 10}, std::nullopt},
  };
  for (const Case& c : cases) {
    Quat q = Quat::euler(c.in);
    Vec3 out = q.eulerAngles();
    SCOPED_TRACE(::testing::Message() << "euler" << c.in << " read back as " << out);
    for (float a : {out.x, out.y, out.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // This is the check that holds for every row: the angles may differ from the input, but must
    // rebuild the same rotation.
    EXPECT_LT(angle(Quat::euler(out), q), 0.01f) << "the angles read back rotate differently";
    if (c.expected) {
      EXPECT_LT(angleGap(out.x, c.expected->x), 0.05f);
      EXPECT_LT(angleGap(out.y, c.expected->y), 0.05f);
      EXPECT_LT(angleGap(out.z, c.expected->z), 0.05f);
    }
  }
}

TEST(QuatTest, LookRotationFacesTheDirectionWithUpKeptUp) {
  const std::vector<Vec3> directions = {
      Vec3::forward(), Vec3::right(), -Vec3::forward(), {1, 1, 1}, {0, -0.5f, -1}, {3, 0, -4}};
  for (Vec3 dir : directions) {
    Quat q = Quat::lookRotation(dir);
    SCOPED_TRACE(::testing::Message() << "looking along " << dir);
    EXPECT_TRUE(nearlyEqual(q * Vec3::forward(), dir.normalized())) << q * Vec3::forward();
    Vec3 up = q * Vec3::up();
    // Three checks together settle the roll: up is square to the view, up points upwards, and
    // right is level. Level right alone would also pass for a view turned upside down.
    EXPECT_NEAR(dot(up, dir.normalized()), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f) << "the view is upside down";
    EXPECT_NEAR(dot(q * Vec3::right(), Vec3::up()), 0.0f, 1e-5f) << "the view is rolled";
  }

  // Given the rotation's own up as well as its forward, lookRotation must restore all of it, roll
  // included.
  Quat q = Quat::euler(20, 30, 40);
  EXPECT_LT(angle(Quat::lookRotation(q * Vec3::forward(), q * Vec3::up()), q), 0.01f);
}

TEST(QuatTest, LookRotationDegenerateInputsStayUsable) {
  EXPECT_EQ(Quat::lookRotation({}), Quat::identity());
  // Looking along up leaves no sideways direction to derive from the two vectors, as their cross
  // product is zero. The result must still be finite, face the right way and keep right where it
  // was.
  for (Vec3 dir : {Vec3::up(), -Vec3::up(), Vec3{0, 7, 0}}) {
    Quat q = Quat::lookRotation(dir, Vec3::up());
    ASSERT_TRUE(isFinite(q)) << "looking along up " << dir << " gave " << q;
    EXPECT_TRUE(nearlyEqual(q * Vec3::forward(), dir.normalized())) << q * Vec3::forward();
    EXPECT_TRUE(nearlyEqual(q * Vec3::right(), Vec3::right()))
        << "looking straight up or down rolled the view: right became " << q * Vec3::right();
  }
  // A zero up vector gives no hint about roll, so only the facing is checked.
  Quat q = Quat::lookRotation(Vec3::right(), {});
  ASSERT_TRUE(isFinite(q));
  EXPECT_TRUE(nearlyEqual(q * Vec3::forward(), Vec3::right()));
}

TEST(QuatTest, AngleTreatsBothSignsAsOneRotation) {
  Quat q = Quat::euler(20, 30, 40);
  // A quaternion and its negation turn vectors alike, so the angle between them must be 0, not
  // 360.
  EXPECT_NEAR(angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
  EXPECT_NEAR(angle(Quat::identity(), Quat::euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(angle(Quat::euler(0, 10, 0), Quat::euler(0, 350, 0)), 20.0f, 1e-3f);
  // Half of 0.001 degrees has a cosine that differs from 1 by about 4e-11, which a float cannot
  // hold, so an angle taken from the arccosine of a float dot product would read 0.
  EXPECT_NEAR(angle(q, q * Quat::angleAxis(0.001f, Vec3::up())), 0.001f, 2e-4f)
      << "small angles must stay precise";
}

TEST(QuatTest, SlerpEndpointsClampAndShortestPath) {
  Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 350, 0);
  EXPECT_LT(angle(slerp(a, b, 0), a), 0.01f);
  EXPECT_LT(angle(slerp(a, b, 1), b), 0.01f);
  EXPECT_LT(angle(slerp(a, b, -1), a), 0.01f) << "t below 0 must clamp";
  EXPECT_LT(angle(slerp(a, b, 2), b), 0.01f) << "t above 1 must clamp";
  // From 10 to 350 degrees the short way passes through 0; halfway along the long way would be
  // 180.
  EXPECT_LT(angle(slerp(a, b, 0.5f), Quat::identity()), 0.01f) << "went the long way round";
  EXPECT_LT(angle(slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.25f), Quat::euler(0, 22.5f, 0)),
            0.01f);
}

TEST(QuatTest, RotateTowardsStepsAndNeverOvershoots) {
  Quat from = Quat::euler(0, 0, 0), to = Quat::euler(30, 100, 0);
  float total = angle(from, to);

  Quat step = rotateTowards(from, to, 10);
  EXPECT_NEAR(angle(from, step), 10.0f, 1e-2f);
  EXPECT_NEAR(angle(step, to), total - 10.0f, 1e-2f);
  // Once the step covers the whole remaining angle the result must be the target itself, bit
  // differences included, so that callers can compare with == to see that they have arrived.
  EXPECT_EQ(rotateTowards(from, to, total + 1), to);
  EXPECT_LT(angle(rotateTowards(from, to, -5), from), 0.01f) << "a negative step moved it";

  Quat q = from;
  float left = total;
  // The whole turn is about 103 degrees, so steps of 7 arrive on the 15th. The remaining steps
  // check that an arrived rotation stays put.
  for (int i = 0; i < 20; ++i) {
    Quat before = q;
    q = rotateTowards(q, to, 7);
    ASSERT_LE(angle(before, q), 7.0f + 1e-3f) << "step " << i << " turned further than allowed";
    float now = angle(q, to);
    ASSERT_LE(now, left + 1e-3f) << "step " << i << " moved away from the target";
    left = now;
  }
  EXPECT_EQ(q, to);
}

::testing::AssertionResult nearlyIdentity(const Mat4& m) {
  // The first index is the column, so a translation sits in m[3]. The result names the first
  // element that is off, which a plain bool could not.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::fabs(m.m[c][r] - (c == r ? 1.0f : 0.0f)) > 1e-4f)
        return ::testing::AssertionFailure() << "element [" << c << "][" << r << "] is " << m.m[c][r];
  return ::testing::AssertionSuccess();
}

TEST(Mat4Test, TrsScalesThenRotatesThenTranslates) {
  Vec3 t{1, 2, 3};
  Mat4 m = Mat4::trs(t, Quat::euler(0, 90, 0), {2, 2, 2});
  // Forward is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by t to (3, 2, 3).
  EXPECT_TRUE(nearlyEqual(m.transformPoint(Vec3::forward()), t + Vec3{2, 0, 0}))
      << m.transformPoint(Vec3::forward());
  // In a product the right-hand matrix acts first: (1, 1, 1) becomes (2, 3, 4), then (3, 5, 7).
  // The other order would give (4, 9, 16).
  Mat4 composed = Mat4::translation(t) * Mat4::scaling({2, 3, 4});
  EXPECT_TRUE(nearlyEqual(composed.transformPoint({1, 1, 1}), {3, 5, 7}))
      << composed.transformPoint({1, 1, 1});
}

TEST(Mat4Test, InverseUndoesTrs) {
  Mat4 m = Mat4::trs({1, -2, 3}, Quat::euler(20, 30, 40), {2, 0.5f, 3});
  EXPECT_TRUE(nearlyIdentity(m.inverse() * m));
}

TEST(Mat4Test, FarAwayTinyObjectIsNotSingular) {
  // The determinant is only about 1e-9 although the matrix inverts well, so a fixed cutoff on its
  // size would wrongly call it singular. The inverse scales by 1000 and moves x by -10000 * 1000 =
  // -1e7.
  Mat4 inv = (Mat4::translation({10000, 0, 0}) * Mat4::scaling({0.001f, 0.001f, 0.001f})).inverse();
  EXPECT_NEAR(inv.m[0][0], 1000.0f, 0.01f);
  EXPECT_NEAR(inv.m[3][0], -1e7f, 10.0f);
}

TEST(Mat4Test, SingularInverseIsIdentity) {
  EXPECT_EQ(Mat4::scaling({1, 0, 1}).inverse(), Mat4::identity());
  // With rotation mixed in, rounding can leave a determinant that is tiny rather than exactly
  // zero, and the matrix must still count as singular.
  Mat4 flat = Mat4::trs({5, 5, 5}, Quat::euler(10, 20, 30), {1, 1, 0});
  EXPECT_EQ(flat.inverse(), Mat4::identity());
}

}  // namespace
}  // namespace hunt
