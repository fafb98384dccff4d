// Navigation agents: moving to a destination over the ground, speeding up, braking, turning.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// Seconds per frame, so 50 frames make one second; the expected speeds, distances and turns below
// are worked out from this.
constexpr double kFrame = 0.02;

// A deer standing at (0, 1.5, 0) facing +z, with the agent's default tuning unless a test changes it.
class NavigationTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test uses agent while it is still
  // null.
  void SetUp() override {
    t.addScene("Main", R"({"objects": [
      {"name": "Deer", "position": [0, 1.5, 0], "components": [{"type": "NavMeshAgent"}]}]})");
    ASSERT_TRUE(t.start()) << t.world->lastLoadError().value_or("");
    agent = &t.component<NavigationAgent>("Deer");
  }
  Vec3 position() { return t.object("Deer").transform().position(); }
  // Maps the angle into -180 to 180, so a small turn to the left reads as -2.4 instead of 357.6.
  float yaw() { return std::remainder(t.object("Deer").transform().eulerAngles().y, 360.0f); }
  // Runs frames until the agent comes to rest; the number of frames it took, or -1.
  int framesToRest(int limit = 2000) {
    // The frame runs before the check, so even an agent already at rest costs one frame and the
    // count starts at 1. Callers therefore check for a result above 0.
    for (int i = 1; i <= limit; ++i) {
      t.frames(1, kFrame);
      if (!agent->hasPath()) return i;
    }
    return -1;
  }

  TestWorld t;
  NavigationAgent* agent = nullptr;
};

TEST_F(NavigationTest, ReachesTheDestinationAndStopsThere) {
  agent->setDestination({10, 4, 0});
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 10) << "distance over the ground; height does not count";
  float lastSpeed = 0;
  for (int i = 0; i < 2000 && agent->hasPath(); ++i) {
    // Sampled before each frame and kept when the velocity is zero, so after the loop it holds the
    // last speed at which the agent was still moving.
    lastSpeed = agent->velocity().length() > 0 ? agent->velocity().length() : lastSpeed;
    t.frames(1, kFrame);
  }
  ASSERT_FALSE(agent->hasPath()) << "the agent never came to rest";
  // Exact equality on purpose: the last step must land on the point, not near it. The
  // destination's height of 4 is ignored for the motion, yet destination() still returns it below.
  EXPECT_EQ(position(), (Vec3{10, 1.5f, 0})) << "rests exactly on the destination; without ground y stays";
  EXPECT_EQ(agent->velocity(), Vec3{});
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_LT(lastSpeed, agent->speed / 2) << "the agent brakes before it arrives instead of stopping dead";
  t.frames(50, kFrame);
  EXPECT_EQ(position(), (Vec3{10, 1.5f, 0})) << "and stays there";
  EXPECT_EQ(agent->destination(), (Vec3{10, 4, 0}));
}

TEST_F(NavigationTest, WithoutADestinationStaysPut) {
  t.frames(20, kFrame);
  EXPECT_EQ(position(), (Vec3{0, 1.5f, 0}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->destination(), position()) << "no destination reads as where it stands";
}

// One set of agent settings with the frame length it is run at, since a long frame is what tempts
// an agent to step past its goal.
struct Tuning {
  float speed, acceleration, stoppingDistance;
  double frameTime;
};
// gtest calls this to describe the parameter in its output; without it the struct would be shown
// as raw bytes.
void PrintTo(const Tuning& c, std::ostream* os) {
  *os << "speed " << c.speed << ", acceleration " << c.acceleration << ", stopping distance " << c.stoppingDistance
      << ", frames of " << c.frameTime << " s";
}

class OvershootTest : public NavigationTest, public ::testing::WithParamInterface<Tuning> {};

TEST_P(OvershootTest, NeverPassesTheDestination) {
  const Tuning& c = GetParam();
  agent->speed = c.speed;
  agent->acceleration = c.acceleration;
  agent->stoppingDistance = c.stoppingDistance;
  agent->setDestination({3, 0, 4});  // 5 units away
  float previous = agent->remainingDistance();
  int frames = 0;
  for (; frames < 5000 && agent->hasPath(); ++frames) {
    t.frames(1, c.frameTime);
    const float now = agent->remainingDistance();
    // The distance may only shrink. An agent that overshot and came back would end in the right
    // place, so the final check alone would miss it.
    ASSERT_LE(now, previous + 1e-5f) << "frame " << frames << ": the agent moved away from its destination";
    ASSERT_GE(now, c.stoppingDistance - 1e-4f) << "frame " << frames << ": went inside its stopping distance";
    previous = now;
  }
  ASSERT_FALSE(agent->hasPath()) << "never came to rest";
  EXPECT_NEAR(agent->remainingDistance(), c.stoppingDistance, 1e-3);
  const Vec3 p = position();
  // The destination (3, 0, 4) has x / z = 0.75, and any point on the straight line from the start
  // keeps that ratio, also when the agent stops short.
  EXPECT_NEAR(p.x / p.z, 0.75f, 1e-4) << "went straight for the destination";
}

INSTANTIATE_TEST_SUITE_P(Tunings, OvershootTest,
                         ::testing::Values(Tuning{3.5f, 8, 0, 0.02},       // defaults
                                           Tuning{100, 1000, 0, 0.5},       // one huge step
                                           Tuning{100, 0.5f, 0, 0.1},       // slow to speed up
                                           Tuning{5, 8, 2, 0.02},           // stops short
                                           Tuning{50, 500, 4.9f, 0.25},     // rest point 0.1 away
                                           Tuning{2, 1e6f, 0, 1.0 / 30}));  // near-instant acceleration

TEST_F(NavigationTest, SpeedZeroStopsAtOnce) {
  agent->setDestination({0, 0, 50});
  // 1.2 s is ample to reach full speed, as 3.5 / 8 is about 0.44 s.
  t.frames(60, kFrame);
  ASSERT_GT(agent->velocity().length(), 3);
  agent->speed = 0;
  const Vec3 stoppedAt = position();
  t.frames(1, kFrame);
  EXPECT_EQ(position(), stoppedAt) << "speed 0 means no motion, not braking";
  EXPECT_EQ(agent->velocity(), Vec3{});
  agent->speed = 3.5f;
  t.frames(1, kFrame);
  // One frame of acceleration from rest gives 8 * 0.02 = 0.16. A larger value would mean the speed
  // from before the stop had been remembered.
  EXPECT_NEAR(agent->velocity().length(), 8 * kFrame, 1e-4) << "moving again starts from standstill";
}

TEST_F(NavigationTest, IsStoppedHoldsTheAgentAndKeepsItsDestination) {
  agent->setDestination({0, 0, 50});
  t.frames(10, kFrame);
  // Unlike arriving, this hold keeps the path, so clearing the flag is enough to resume, with no
  // new setDestination().
  agent->isStopped = true;
  const Vec3 heldAt = position();
  t.frames(10, kFrame);
  EXPECT_EQ(position(), heldAt);
  EXPECT_TRUE(agent->hasPath());
  agent->isStopped = false;
  t.frames(10, kFrame);
  EXPECT_GT(position().z, heldAt.z);
}

TEST_F(NavigationTest, VelocityRampsByAccelerationBothWays) {
  agent->acceleration = 2;
  agent->setDestination({0, 0, 100});
  t.frames(50, kFrame);
  EXPECT_NEAR(agent->velocity().length(), 2.0f, 1e-3) << "after 1 s at 2 u/s²";
  // The tolerance leaves room for stepping in frames: adding up 50 steps at each frame's end speed
  // gives 1.02, not exactly 1.
  EXPECT_NEAR(position().z, 1.0f, 0.03f) << "covering a²t/2 on the way";
  t.frames(50, kFrame);
  EXPECT_NEAR(agent->velocity().length(), 3.5f, 1e-4) << "capped at the agent's speed";
  // Braking uses the same 2 u/s²: 25 frames take off 1, from 3.5 to 2.5, and the next 50 could
  // take off 2 but must stop at the new speed of 1.
  agent->speed = 1;
  t.frames(25, kFrame);
  EXPECT_NEAR(agent->velocity().length(), 2.5f, 1e-3) << "a lower speed is reached by braking, not at once";
  t.frames(50, kFrame);
  EXPECT_NEAR(agent->velocity().length(), 1.0f, 1e-4);
  EXPECT_NEAR(agent->velocity().normalized().z, 1, 1e-5) << "velocity points along the motion";
}

TEST_F(NavigationTest, StoppingDistanceRestsShortOfTheDestination) {
  agent->stoppingDistance = 2;
  agent->setDestination({0, 0, 10});
  ASSERT_GT(framesToRest(), 0);
  EXPECT_NEAR(position().z, 8, 1e-3);
  EXPECT_NEAR(agent->remainingDistance(), 2, 1e-3);
  // The agent rests at z 8, so this destination is 1 away, inside the stopping distance of 2. It
  // must not back off to restore the distance.
  agent->setDestination({0, 0, 9});  // already within the stopping distance
  t.frames(10, kFrame);
  EXPECT_NEAR(position().z, 8, 1e-3) << "a destination within the stopping distance needs no motion";
  EXPECT_FALSE(agent->hasPath());
}

// Angles are in the signed form that yaw() returns, with positive values turning to the right,
// towards +x.
struct TurnCase {
  Vec3 destination;
  float yawAfterOneFrame;  // degrees, signed
  float finalYaw;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << "destination " << formatVec3(c.destination); }

class TurnTest : public NavigationTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsTowardsItsMotionAtTheAngularSpeed) {
  const TurnCase& c = GetParam();
  agent->setDestination(c.destination);
  t.frames(1, kFrame);
  EXPECT_NEAR(yaw(), c.yawAfterOneFrame, 1e-2) << "120°/s for one 0.02 s frame, the short way round";
  // The loop limits every later frame to the same 2.4 degrees. Its 100 frames allow 240 degrees,
  // far more than the 90 the widest case needs, while a destination 40 units away keeps the agent
  // moving throughout.
  float previous = yaw();
  for (int i = 0; i < 100; ++i) {
    t.frames(1, kFrame);
    // The remainder of the difference keeps a step across the ±180 seam from reading as nearly a
    // full turn.
    ASSERT_LE(std::fabs(std::remainder(yaw() - previous, 360.0f)), 2.4f + 1e-2f) << "frame " << i;
    previous = yaw();
  }
  EXPECT_NEAR(std::remainder(yaw() - c.finalYaw, 360.0f), 0, 1e-2) << "ends facing its motion";
}

INSTANTIATE_TEST_SUITE_P(Directions, TurnTest,
                         ::testing::Values(TurnCase{{40, 0, 0}, 2.4f, 90},
                                           TurnCase{{-40, 0, 0}, -2.4f, -90},
                                           TurnCase{{40, 0, 40}, 2.4f, 45},
                                           TurnCase{{0, 0, 40}, 0, 0}));

TEST_F(NavigationTest, ADestinationBehindIsApproachedDirectly) {
  // The agent starts facing the opposite way and turns only 2.4 degrees a frame, so motion tied to
  // its facing would first increase the distance.
  agent->setDestination({0, 0, -20});
  float previous = agent->remainingDistance();
  for (int i = 0; i < 2000 && agent->hasPath(); ++i) {
    t.frames(1, kFrame);
    ASSERT_LE(agent->remainingDistance(), previous + 1e-5f)
        << "frame " << i << ": the agent walked away along its facing instead of towards its destination";
    previous = agent->remainingDistance();
  }
  EXPECT_EQ(position(), (Vec3{0, 1.5f, -20}));
  // Facing backwards may read as 180 or -180, hence the absolute value.
  EXPECT_NEAR(std::fabs(yaw()), 180, 1e-2) << "it has turned round on the way";
}

TEST_F(NavigationTest, TimeScaleZeroFreezesTheAgent) {
  agent->setDestination({20, 0, 20});
  t.frames(20, kFrame);
  const Vec3 at = position();
  const float facing = yaw();
  t.world->setTimeScale(0);
  t.frames(30, kFrame);
  // Exact comparison, since a frame of zero length must not add even a rounding error to position
  // or facing.
  EXPECT_EQ(position(), at);
  EXPECT_EQ(yaw(), facing);
  t.world->setTimeScale(1);
  t.frames(1, kFrame);
  EXPECT_GT(distance(position(), at), 0) << "and carries on when time runs again";
}

TEST_F(NavigationTest, ScaledTimeDrivesTheMotion) {
  // At half time a frame lasts 0.01 s, and 1000 * 0.01 = 10 is already above the speed of 3.5, so
  // the ramp does not blur the distance below.
  agent->acceleration = 1000;  // at full speed from the first frame
  agent->setDestination({0, 0, 100});
  t.world->setTimeScale(0.5);
  t.frames(50, kFrame);
  EXPECT_NEAR(position().z, 3.5f * 0.5f, 0.01f) << "one real second at half time moves half a second's worth";
}

TEST_F(NavigationTest, RefusesADestinationThatIsNotAPoint) {
  agent->setDestination({0, 0, 5});
  // The bad call must leave the earlier destination in force and report itself once, naming the
  // object so that the report can be traced.
  agent->setDestination({NAN, 0, 0});
  EXPECT_EQ(agent->destination(), (Vec3{0, 0, 5}));
  ASSERT_EQ(t.diagnostics.size(), 1u);
  EXPECT_NE(t.diagnostics[0].find("Deer"), std::string::npos) << t.diagnostics[0];
}

// Far out, a float position moves in steps of about a thousandth; an agent must still settle there
// rather than hunt for its rest point forever.
TEST_F(NavigationTest, FarFromTheOriginStillComesToRest) {
  t.object("Deer").transform().setPosition({9000, 0, -7000});
  for (int i = 0; i < 20; ++i) {
    // Each trip starts where the last one ended and changes direction, length and stopping
    // distance, so the rest points fall differently between the representable positions. Every
    // trip is over 7 units long and the largest stopping distance is 2.22, so the agent has to
    // move each time.
    const auto n = static_cast<float>(i);
    const float stop = 0.37f * static_cast<float>(i % 7);
    agent->stoppingDistance = stop;
    agent->setDestination(position() + Vec3{3.3f + 0.77f * n, 0, 7.1f - 0.53f * n});
    EXPECT_GT(framesToRest(), 0) << "trip " << i << ": the agent never settled";
    EXPECT_NEAR(agent->remainingDistance(), stop, 0.01f) << "trip " << i;
  }
}

// The ground of a hunt level: a low plane and a raised terrace, both infinite planes.
struct GroundCase {
  // The object's height in the scene, then its height after walking; the two differ where the
  // agent is put onto the ground.
  float startY;
  float restY;
  const char* why;
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << "starting at y " << c.startY; }

class GroundTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundTest, HeightFollowsTheGroundUnderTheAgent) {
  const GroundCase& c = GetParam();
  TestWorld t;
  t.addScene("Main", R"({"objects": [
    {"name": "Ground", "position": [0, 0.25, 0], "components": [{"type": "GroundCollider"}]},
    {"name": "Terrace", "position": [0, 4, 0], "components": [{"type": "GroundCollider"}]},
    {"name": "Deer", "position": [0, )" + std::to_string(c.startY) + R"(, 0],
     "components": [{"type": "NavMeshAgent"}]}]})");
  ASSERT_TRUE(t.start()) << t.world->lastLoadError().value_or("");
  // No destination is set yet, so even an agent that starts above or below the ground keeps its
  // height. Only walking brings it onto the ground.
  t.frames(2, kFrame);
  EXPECT_FLOAT_EQ(t.object("Deer").transform().position().y, c.startY) << "an agent at rest is not moved";
  t.component<NavigationAgent>("Deer").setDestination({0, 0, 5});
  // Four seconds, while 5 units at the default speed take about two, so the agent has arrived when
  // its height is read.
  t.frames(200, kFrame);
  const Vec3 p = t.object("Deer").transform().position();
  EXPECT_FLOAT_EQ(p.z, 5) << "the ground does not stop the agent";
  EXPECT_FLOAT_EQ(p.y, c.restY) << c.why;
}

// The rows bracket how far up an agent reaches: ground 0.25 above it is stepped onto, while the
// terrace 1 above the start at y 3 is not, and that agent goes down to 0.25 instead.
INSTANTIATE_TEST_SUITE_P(Heights, GroundTest,
                         ::testing::Values(GroundCase{0.25f, 0.25f, "walks on the ground it stands on"},
                                           GroundCase{3, 0.25f, "comes down onto the ground below"},
                                           GroundCase{0, 0.25f, "comes up onto ground a little above"},
                                           GroundCase{5, 4, "walks on the highest ground under it"},
                                           GroundCase{-2, -2, "ground far overhead does not count"}));

TEST(NavigationData, AgentSettingsAndDestinationComeFromData) {
  TestWorld t;
  t.addScene("Main", R"({"objects": [{"name": "Boar", "components": [{"type": "NavMeshAgent",
    "fields": {"speed": 2, "acceleration": 1000, "angularSpeed": 90, "stoppingDistance": 1,
               "destination": [0, 0, 11]}}]}]})");
  ASSERT_TRUE(t.start()) << t.world->lastLoadError().value_or("");
  auto& agent = t.component<NavigationAgent>("Boar");
  EXPECT_TRUE(agent.hasPath()) << "a destination in data starts the agent on its way";
  t.frames(50, kFrame);
  // With so high an acceleration the agent covers its 2 units in the first second. It later rests
  // at 11 - 1 = 10, which shows that the stopping distance was read too.
  EXPECT_NEAR(t.object("Boar").transform().position().z, 2, 0.05f);
  t.frames(500, kFrame);
  EXPECT_NEAR(t.object("Boar").transform().position().z, 10, 1e-3);
}

TEST(NavigationData, BadDestinationStopsTheLoad) {
  TestWorld t;
  t.addScene("Main", R"({"objects": [{"name": "Boar", "components": [{"type": "NavMeshAgent",
    "fields": {"destination": [0, 0]}}]}]})");
  // Two numbers do not make a point, so the load must fail as a whole, with an error that names
  // both the field and the object.
  EXPECT_FALSE(t.start());
  const std::string error = t.world->lastLoadError().value_or("");
  EXPECT_NE(error.find("destination"), std::string::npos) << error;
  EXPECT_NE(error.find("Boar"), std::string::npos) << error;
}

}  // namespace
}  // namespace hunt
