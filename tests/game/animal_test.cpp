// The hunted animals: what they do by the player's distance, their think timer and target choice, the
// close-range reaction, and the kill flag that ends them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "game/game.h"
#include "game/hunt/death_stag.h"
#include "game/hunt/desert_stag.h"
#include "game/hunt/jungle_stag.h"
#include "game/hunt/mount_stag.h"
#include "game/hunt/snow_stag.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Animation;
using hunt::NavigationAgent;
using hunt::Quat;
using hunt::Ref;
using hunt::Rigidbody;
using hunt::SceneObject;
using hunt::Vec3;
using hunt::testing::TestWorld;

// Length of one behaviour frame, a sixtieth of a second. Expected fades and turns are derived from
// it: a 0.8 s cross-fade stands at kDt / 0.8, about 0.0208, after one step.
constexpr double kDt = 1.0 / 60.0;
// Values no behaviour step writes, so a test sees whether a step touched the agent.
constexpr float kUntouchedSpeed = 1.25f;
constexpr Vec3 kUntouchedDestination{-7, 0, -9};

// What sets the variants apart, as a player sees it.
struct Variant {
  // Start of the target names. The number that follows counts from 1, so the jungle animal's first
  // target is "JTarget1". It also serves as the variant's name in the test output.
  const char* prefix;
  int targets;
  // Half-open range of the timer drawn with each target choice: {200, 400} allows 200 to 399, and
  // 400 itself is a failure.
  int thinkMin, thinkEnd;
  float turnRate;          // near-zone turn factor per second
  bool headsForNewTarget;  // the snow animal moves off as soon as it picks a target
};

// Setting a flag to false leaves that part out of the world, so a test can see how the animal
// copes without it. With player = false the herd's player pointer stays null and placePlayer must
// not be called.
struct HerdOptions {
  std::uint32_t seed = 1;
  bool killFlag = true;
  bool player = true;
  bool targets = true;
};

// An animal built as its template builds it (clips, agent, rigid body, kill flag, behaviour), the
// player, and its region's targets plus one more of the same name pattern that it must never pick.
template <class Stag>
struct Herd {
  TestWorld t;
  SceneObject* animal = nullptr;
  SceneObject* player = nullptr;
  std::vector<SceneObject*> targets;
  Stag* stag = nullptr;
  DeathStag* kill = nullptr;
  NavigationAgent* agent = nullptr;
  Animation* clips = nullptr;

  // Components are registered before the world starts, and objects are created only after that,
  // because t.world is used from here on. No frame runs in the constructor, so a test can still
  // place things before the animal's first step.
  Herd(const Variant& v, HerdOptions o = {}) {
    registerGameComponents(t.registry);
    t.startOrThrow("the animal test world does not start", o.seed);
    hunt::World& w = *t.world;
    if (o.player) {
      player = &w.createObject("Player");
      player->setTag("Player");
      // Farther away than the largest player distance in the zone tables, 51, until a test calls
      // placePlayer.
      player->transform().setPosition({200, 0, 0});
    }
    // Names count from 1 but the vector from 0: targets[0] is "JTarget1", and the last entry,
    // targets[v.targets], is the one the animal must never pick. With o.targets false the loop
    // does not run and the vector stays empty.
    for (int i = 1; o.targets && i <= v.targets + 1; ++i) {
      targets.push_back(&w.createObject(v.prefix + std::to_string(i)));
      targets.back()->transform().setPosition({-12.0f * i, 0, 10});
    }
    animal = &w.createObject("Stag");
    clips = &animal->addComponent<Animation>();
    for (const char* clip : {"idle1", "walk", "run", "getHit", "death"}) clips->addClip({clip, 1.0f, true});
    agent = &animal->addComponent<NavigationAgent>();
    animal->addComponent<Rigidbody>().useGravity = false;  // so the distances stay exact
    if (o.killFlag) kill = &animal->addComponent<DeathStag>();
    stag = &animal->addComponent<Stag>();
  }

  Vec3 at() const { return animal->transform().position(); }
  // The player goes along x and the target along z, so the two distances can be set independently.
  // The x offset also puts the player at a right angle to an unturned animal, which the turn check
  // counts on. Both helpers measure from where the animal stands now, so call them again if it has
  // moved.
  void placePlayer(float distance) { player->transform().setPosition(at() + Vec3{distance, 0, 0}); }
  void placeTarget(int k, float distance) { targets[k]->transform().setPosition(at() + Vec3{0, 0, distance}); }
  // Keeps the animal on target k for a while, so no step of the test is a target choice.
  void holdTarget(int k) {
    // A choice is forced in these tests by setting timethink to 0, so a value well above that
    // keeps the held target. Tests that want a choice write 0 again after this call.
    stag->timethink = 300;
    stag->targetPosition = targets[k];
  }
  // Call this directly before the step under test. Speed and destination then hold the marker
  // values unless the step wrote to them, which separates "left alone" from "set to the same value
  // again".
  void markAgent() {
    agent->speed = kUntouchedSpeed;
    agent->setDestination(kUntouchedDestination);
  }
  void step() { t.frames(1, kDt); }
  std::string clip() const { return clips->currentClip(); }
  // The state is dereferenced without a check, so the name has to be one of the five clips added
  // in the constructor.
  float weight(const std::string& clip) const { return clips->state(clip)->weight(); }
};

// How a row's destination is checked: Unchanged expects the marker from markAgent, Target the held
// target's position, and Own the animal's position from before the step.
enum class Goes { Unchanged, Target, Own };
// Stands for "not written" in the speed and attacktime columns. It cannot collide with a real
// expectation, because those are zero or more; 0 itself is a real speed, that of a standing
// animal.
constexpr float kUnchanged = -1;

// One behaviour step from a fresh animal (attacktime 15) holding a target 10 away, or 1.9 away when at it.
struct Zone {
  float player;
  bool atTarget;
  const char* clip;  // "" when nothing is cross-faded
  float fade;
  float speed;  // kUnchanged when the step leaves it
  Goes destination;
  float attacktime;  // after the step; kUnchanged for the snow animal, which has none
};

// clang-format off
const std::vector<Zone> kJungleZones = {
    {51, false, "walk", 0.8f, 2, Goes::Target, 16},
    {51, true, "idle1", 0.8f, 0, Goes::Own, 16},
    {50, false, "", 0, kUnchanged, Goes::Unchanged, 15},
    {49, false, "run", 1.0f, 5, Goes::Target, 15},
    {49, true, "idle1", 0.8f, 0, Goes::Own, 15},
    {5, false, "", 0, kUnchanged, Goes::Unchanged, 15},
    {4.9f, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
    {4.9f, true, "getHit", 0.8f, 0, Goes::Unchanged, 14},
    {3, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
    {2, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
    {1.9f, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
};
// Unlike the jungle animal, this one already walks beyond 30, so 49 gives "walk" here and "run"
// there. The rows at exactly 30 and 5 show that the limits belong to neither neighbour: nothing is
// written there. An attacktime of 16 is a refill to the full count and not 15 plus one; the
// sixteen-step test below shows it going from 0 to 16.
const std::vector<Zone> kDesertZones = {
    {50, false, "walk", 0.8f, 2, Goes::Target, 16},
    {49, false, "walk", 0.8f, 2, Goes::Target, 16},
    {49, true, "idle1", 0.8f, 0, Goes::Own, 16},
    {30, false, "", 0, kUnchanged, Goes::Unchanged, 15},
    {29, false, "run", 1.0f, 5, Goes::Target, 15},
    {29, true, "idle1", 0.8f, 0, Goes::Own, 15},
    {5, false, "", 0, kUnchanged, Goes::Unchanged, 15},
    {4.9f, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
    {3, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
    {2, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
    {1.9f, false, "getHit", 0.8f, 0, Goes::Unchanged, 14},
};
// Every measured snow step ends headed for the target, whatever its zone did.
const std::vector<Zone> kSnowZones = {
    {50, false, "walk", 0.8f, 2, Goes::Target, kUnchanged},
    {49, false, "walk", 0.8f, 2, Goes::Target, kUnchanged},
    {49, true, "idle1", 0.8f, 0, Goes::Target, kUnchanged},
    {30, false, "", 0, kUnchanged, Goes::Target, kUnchanged},
    {29, false, "run", 1.0f, 5, Goes::Target, kUnchanged},
    {5, false, "run", 1.0f, 5, Goes::Target, kUnchanged},
    {4.9f, false, "run", 1.0f, 5, Goes::Target, kUnchanged},
    {3, false, "run", 1.0f, 5, Goes::Target, kUnchanged},
    {3, true, "idle1", 0.8f, 0, Goes::Target, kUnchanged},
    {2, false, "", 0, kUnchanged, Goes::Target, kUnchanged},
    {1.9f, false, "getHit", 0.8f, 0, Goes::Target, kUnchanged},
    {1.9f, true, "getHit", 0.8f, 0, Goes::Target, kUnchanged},
};
// clang-format on

struct Jungle {
  using Stag = JungleSTAG;
  // Five targets, a timer of 200 to 399 and a turn factor of 7, which makes the expected turn in
  // one step 90 * 7 / 60 = 10.5 degrees.
  static constexpr Variant variant{"JTarget", 5, 200, 400, 7, false};
  static const std::vector<Zone>& zones() { return kJungleZones; }
};
struct Desert {
  using Stag = DesertStag;
  // The timer runs from 100 to 399, and a factor of 5 gives a turn of 90 * 5 / 60 = 7.5 degrees in
  // one step.
  static constexpr Variant variant{"DTarget", 5, 100, 400, 5, false};
  static const std::vector<Zone>& zones() { return kDesertZones; }
};
// The mountain animal shares the jungle's zones and differs in its targets, timer and turn.
struct Mount {
  using Stag = MountSTAG;
  // With four targets, "MTarget5" is the extra object that must stay unpicked, whereas the other
  // regions have a real fifth target.
  static constexpr Variant variant{"MTarget", 4, 100, 500, 5, false};
  static const std::vector<Zone>& zones() { return kJungleZones; }
};
struct Snow {
  using Stag = SnowStag;
  // A turn factor of 0 makes the expected turn zero, so the "getHit" rows check that this animal
  // keeps its heading. The last flag changes what the first-frame test expects as destination.
  static constexpr Variant variant{"STarget", 5, 100, 400, 0, true};
  static const std::vector<Zone>& zones() { return kSnowZones; }
};

// The fixture holds nothing. Each test body builds its own Herd from the type parameter, which
// supplies the behaviour class, the variant's numbers and the zone table, because several tests
// need a new herd for every row or seed.
template <class V>
class AnimalTest : public ::testing::Test {};
using Variants = ::testing::Types<Jungle, Desert, Mount, Snow>;
class VariantNames {
 public:
  template <class V>
  static std::string GetName(int) {
    // GoogleTest calls this for each type in the list. The prefixes differ from one another and
    // consist of letters, so they are valid, distinct suffixes where a bare index would say
    // little.
    return V::variant.prefix;
  }
};
TYPED_TEST_SUITE(AnimalTest, Variants, VariantNames);

TYPED_TEST(AnimalTest, EachZoneSetsItsClipSpeedAndDestination) {
  const Variant& v = TypeParam::variant;
  for (const Zone& z : TypeParam::zones()) {
    // A new herd per row: a clip, fade weight or attacktime left by the previous row would
    // otherwise leak into this one, and the expected values assume attacktime starts at 15.
    Herd<typename TypeParam::Stag> h(v);
    h.holdTarget(0);
    h.placeTarget(0, z.atTarget ? 1.9f : 10);
    h.placePlayer(z.player);
    h.markAgent();
    // Both positions are taken before the step, since the agent may move the animal during the
    // frame while the destination was set from where it stood.
    const Vec3 own = h.at();
    const Vec3 target = h.targets[0]->transform().position();
    h.step();

    const std::string where = std::string("player ") + std::to_string(z.player) + (z.atTarget ? ", at the target" : "");
    EXPECT_FLOAT_EQ(h.stag->playerDist, z.player) << where;
    EXPECT_FLOAT_EQ(h.stag->distance, z.atTarget ? 1.9f : 10) << where;
    EXPECT_EQ(h.clip(), z.clip) << where << ": wrong clip";
    // Rows without a clip have a zero first character. They are skipped because there is no clip
    // state to ask for a weight.
    if (*z.clip) {
      EXPECT_NEAR(h.weight(z.clip), kDt / z.fade, 1e-4) << where << ": \"" << z.clip << "\" fades in at the wrong pace";
    }
    EXPECT_FLOAT_EQ(h.agent->speed, z.speed == kUnchanged ? kUntouchedSpeed : z.speed) << where << ": wrong speed";
    const Vec3 wanted = z.destination == Goes::Target ? target
                        : z.destination == Goes::Own  ? own
                                                      : kUntouchedDestination;
    EXPECT_TRUE(hunt::nearlyEqual(h.agent->destination(), wanted)) << where << ": heads for the wrong point";
    // SnowStag has no attacktime member. The requires test is settled per type at compile time, so
    // the line inside is dropped for the snow animal instead of failing to compile.
    if constexpr (requires { h.stag->attacktime; }) {
      EXPECT_FLOAT_EQ(h.stag->attacktime, z.attacktime) << where << ": reaction frames";
    }
    if (std::string(z.clip) == "getHit") {
      // The player stands 90 degrees to the animal's right; the turn covers turnRate x frame time of it.
      const float turned = hunt::angle(Quat::identity(), h.animal->transform().rotation());
      // In numbers: 10.5 degrees for the jungle animal, 7.5 for the desert and mountain ones, and
      // 0 for the snow animal. The tolerance is in degrees.
      EXPECT_NEAR(turned, 90 * v.turnRate * kDt, 0.05) << where << ": turn towards the player";
    }
  }
}

TYPED_TEST(AnimalTest, TheFirstFrameOnlyChoosesATarget) {
  const Variant& v = TypeParam::variant;
  Herd<typename TypeParam::Stag> h(v);
  h.placePlayer(3);  // close enough that any measured step would run or react
  h.markAgent();
  h.step();

  SceneObject* target = h.stag->targetPosition.get();
  ASSERT_NE(target, nullptr) << "no target chosen in the first frame";
  EXPECT_GE(h.stag->timethink, v.thinkMin);
  EXPECT_LT(h.stag->timethink, v.thinkEnd);
  EXPECT_EQ(h.clip(), "") << "the choosing frame played a clip";
  EXPECT_FLOAT_EQ(h.agent->speed, kUntouchedSpeed) << "the choosing frame changed the speed";
  // The snow animal must already be heading for the target it has just picked; for the others the
  // marker destination has to survive this frame.
  const Vec3 wanted = v.headsForNewTarget ? target->transform().position() : kUntouchedDestination;
  EXPECT_TRUE(hunt::nearlyEqual(h.agent->destination(), wanted)) << "the choosing frame's destination";
}

// Each step is forced to choose by zeroing the timer, which gives 16 x 400 = 6400 choices per
// variant against at most 400 timer values. That is enough to hit both ends of the range, and the
// fixed seeds keep the outcome repeatable.
TYPED_TEST(AnimalTest, ChoicesCoverTheTimerRangeAndOnlyTheRegionsTargets) {
  const Variant& v = TypeParam::variant;
  std::set<int> timers, picked;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    Herd<typename TypeParam::Stag> h(v, {.seed = seed});
    h.placePlayer(3);
    for (int i = 0; i < 400; ++i) {
      h.stag->timethink = 0;
      h.step();
      timers.insert(h.stag->timethink);
      // Targets are compared by identity. A pointer that is not in the list yields the index
      // v.targets + 1 and the extra object yields v.targets; neither is in the expected set, so a
      // null or stray choice fails the comparison below.
      auto it = std::find(h.targets.begin(), h.targets.end(), h.stag->targetPosition.get());
      picked.insert(static_cast<int>(it - h.targets.begin()));
    }
  }
  EXPECT_EQ(*timers.begin(), v.thinkMin) << "think timer low end";
  EXPECT_EQ(*timers.rbegin(), v.thinkEnd - 1) << "think timer high end (exclusive top)";
  std::set<int> all;
  for (int i = 0; i < v.targets; ++i) all.insert(i);
  EXPECT_EQ(picked, all) << "picked a target outside " << v.prefix << "1-" << v.targets << " or never one of them";
}

TYPED_TEST(AnimalTest, ADeadAnimalOnlyHoldsItsSpeedAtZero) {
  Herd<typename TypeParam::Stag> h(TypeParam::variant);
  h.holdTarget(0);
  h.placeTarget(0, 10);
  // A distance of 20 lies in the running zone of every variant, so one expectation serves them
  // all.
  h.placePlayer(20);
  h.step();
  ASSERT_EQ(h.clip(), "run") << "the animal should run from a player 20 away";

  h.kill->Death = true;
  h.stag->timethink = 0;  // a live animal would choose a target now
  for (int i = 0; i < 3; ++i) {
    // Marked again in every pass: the speed has to be forced back to 0 from the marker each frame,
    // not just once at death, while the destination must keep the marker.
    h.markAgent();
    h.step();
    EXPECT_TRUE(h.stag->Death) << "the behaviour's copy of the kill flag";
    EXPECT_FLOAT_EQ(h.agent->speed, 0) << "a dead animal moves";
    EXPECT_TRUE(hunt::nearlyEqual(h.agent->destination(), kUntouchedDestination)) << "a dead animal got a destination";
    EXPECT_EQ(h.stag->timethink, 0) << "a dead animal still thinks";
    EXPECT_EQ(h.stag->targetPosition.get(), h.targets[0]) << "a dead animal chose a target";
    EXPECT_EQ(h.clip(), "death") << "the behaviour played over the death clip";
  }
}

TEST(JungleStagTest, ReactsForSixteenStepsThenRunsAndRearmsOnlyWhenThePlayerWasFar) {
  Herd<JungleSTAG> h(Jungle::variant);
  h.holdTarget(0);
  // All six objects are moved, because the choice halfway through may pick a different target. At
  // 10 to 15 units none counts as reached, so the animal is expected to run and not to idle.
  for (int k = 0; k < 6; ++k) h.placeTarget(k, 10.0f + k);
  h.stag->attacktime = 16;
  h.placePlayer(4.9f);
  const Quat facingPlayer = Quat::lookRotation(Vec3::right());
  float gap = hunt::angle(h.animal->transform().rotation(), facingPlayer);
  for (int i = 0; i < 16; ++i) {
    // Eight of the sixteen reactions are spent by now. The extra frame only chooses a target, so
    // the count must still read 8 and the remaining eight reactions follow.
    if (i == 8) {  // a target choice in between is no behaviour step
      h.stag->timethink = 0;
      h.step();
      EXPECT_FLOAT_EQ(h.stag->attacktime, 8) << "the choosing frame used a reaction frame";
    }
    h.step();
    EXPECT_EQ(h.clip(), "getHit") << "reaction step " << i + 1;
    EXPECT_FLOAT_EQ(h.agent->speed, 0) << "reaction step " << i + 1;
    const float now = hunt::angle(h.animal->transform().rotation(), facingPlayer);
    EXPECT_LT(now, gap) << "reaction step " << i + 1 << " did not turn towards the player";
    gap = now;
  }
  // Reads the target when called, not when defined, since the choice at step 8 may have replaced
  // the one held at the start.
  auto expectRun = [&](const char* when) {
    EXPECT_EQ(h.clip(), "run") << when;
    EXPECT_FLOAT_EQ(h.agent->speed, 5) << when;
    EXPECT_TRUE(hunt::nearlyEqual(h.agent->destination(), h.stag->targetPosition->transform().position()))
        << when << ": runs elsewhere than to its target";
  };
  // The seventeenth behaviour step: attacktime has reached 0, so a player at 4.9 no longer sets
  // off "getHit" and the animal runs.
  h.step();
  expectRun("after 16 reactions with the player still close");

  // At 20 the animal is in the running zone, which leaves attacktime at 0, so coming close again
  // gives no new reaction. Only the walking zone, entered at 60 further down, refills it.
  h.placePlayer(20);
  h.step();
  h.placePlayer(4.9f);
  h.step();
  expectRun("the player came back from the middle zone only");

  h.placePlayer(60);
  h.step();
  EXPECT_FLOAT_EQ(h.stag->attacktime, 16) << "a far player re-arms the reaction";
  h.placePlayer(4.9f);
  h.step();
  EXPECT_EQ(h.clip(), "getHit") << "the reaction after the player was far";
  EXPECT_FLOAT_EQ(h.stag->attacktime, 15);
}

TEST(StagReferencesTest, AMissingPlayerOrKillFlagIsNamedOnceAndTheAnimalStands) {
  Herd<JungleSTAG> h(Jungle::variant, {.killFlag = false, .player = false});
  h.markAgent();
  // Six frames and still exactly two messages: the missing references are looked for repeatedly or
  // remembered, but each is reported once. The player's message comes first.
  h.t.frames(6, kDt);
  EXPECT_FLOAT_EQ(h.agent->speed, kUntouchedSpeed) << "an animal without a player moved";
  EXPECT_EQ(h.clip(), "");
  ASSERT_EQ(h.t.diagnostics.size(), 2u) << "one message per missing reference, got " << h.t.diagnostics.size();
  EXPECT_NE(h.t.diagnostics[0].find("\"Player\""), std::string::npos) << h.t.diagnostics[0];
  EXPECT_NE(h.t.diagnostics[1].find("DeathStag"), std::string::npos) << h.t.diagnostics[1];
}

TEST(StagReferencesTest, MissingTargetsAreNamedOnceAndTheAnimalStands) {
  Herd<SnowStag> h(Snow::variant, {.targets = false});
  h.placePlayer(10);
  h.markAgent();
  h.t.frames(3, kDt);
  // Forces a second round of target choice. The message count below must not grow from it, which
  // is what shows that a name is reported once and not once per choice.
  h.stag->timethink = 0;
  h.t.frames(3, kDt);
  EXPECT_FLOAT_EQ(h.agent->speed, kUntouchedSpeed) << "an animal without targets moved";
  EXPECT_TRUE(hunt::nearlyEqual(h.agent->destination(), kUntouchedDestination));
  ASSERT_EQ(h.t.diagnostics.size(), 6u) << "five target names and the empty current target";
  for (int i = 1; i <= 5; ++i)
    EXPECT_NE(h.t.diagnostics[i - 1].find("\"STarget" + std::to_string(i) + "\""), std::string::npos)
        << h.t.diagnostics[i - 1];
  EXPECT_NE(h.t.diagnostics[5].find("targetPosition"), std::string::npos) << h.t.diagnostics[5];
}

// ------------------------------------------------------------------------------------------------
// The kill flag
// ------------------------------------------------------------------------------------------------

constexpr double kDeathDt = 0.25;  // exact in binary, so 5 s is exactly 20 frames

// A lone animal with its kill flag. The Ref turns false once the object is destroyed, so it can be
// tested at any time; kill, clips and body are plain pointers and must not be used after the
// animal has gone.
struct Carcass {
  TestWorld t;
  Ref<SceneObject> animal;
  DeathStag* kill = nullptr;
  Animation* clips = nullptr;
  Rigidbody* body = nullptr;

  // Without parts, clips and body stay null and the kill flag has to work on a bare object.
  explicit Carcass(bool withParts = true) {
    registerGameComponents(t.registry);
    t.startOrThrow("the kill flag test world does not start");
    SceneObject& o = t.world->createObject("Stag");
    animal = &o;
    if (withParts) {
      clips = &o.addComponent<Animation>();
      for (const char* clip : {"run", "death"}) clips->addClip({clip, 1.0f, true});
      body = &o.addComponent<Rigidbody>();
    }
    kill = &o.addComponent<DeathStag>();
  }
  void frames(int n) { t.frames(n, kDeathDt); }
  size_t shooted() const { return static_cast<size_t>(std::count(t.logLines.begin(), t.logLines.end(), "Shooted")); }
};

TEST(DeathStagTest, AFlaggedAnimalDiesEveryFrameAndGoesFiveSecondsAfterTheFirst) {
  Carcass c;
  c.kill->Death = true;  // a flag from the template is cleared when the animal starts
  // The first frame starts the component and clears the flag set above; the second shows that
  // nothing happens afterwards while it stays clear.
  c.frames(2);
  EXPECT_EQ(c.shooted(), 0u);
  EXPECT_FALSE(c.body->isKinematic);

  c.kill->Death = true;
  c.frames(1);
  EXPECT_EQ(c.t.logLines, std::vector<std::string>{"Shooted"});
  EXPECT_TRUE(c.body->isKinematic) << "the body still takes forces";
  EXPECT_FALSE(c.body->useGravity) << "the body still falls";
  EXPECT_EQ(c.clips->currentClip(), "death");
  EXPECT_NEAR(c.clips->state("death")->weight(), kDeathDt / 1.5, 1e-4) << "\"death\" fades in at the wrong pace";

  // Together with the first flagged frame this makes 20 frames, the last of them 19 * 0.25 = 4.75
  // s after the first. The next one falls exactly on 5 s: it still writes its line, the
  // twenty-first, and the animal is gone after it.
  c.frames(19);
  ASSERT_TRUE(c.animal) << "the animal went before 5 s";
  EXPECT_EQ(c.shooted(), 20u) << "\"Shooted\" is written every flagged frame";
  EXPECT_EQ(c.t.logLines.size(), 20u);
  c.frames(1);
  EXPECT_FALSE(c.animal) << "the animal is still there 5 s after it was first found dead";
  EXPECT_EQ(c.shooted(), 21u);
  c.frames(2);
  EXPECT_EQ(c.shooted(), 21u);
  EXPECT_TRUE(c.t.diagnostics.empty()) << c.t.diagnostics.front();
}

TEST(DeathStagTest, MissingAnimationAndBodyAreNamedOnceAndTheAnimalStillGoes) {
  Carcass c(false);
  // Lets the component start before the flag is set, because starting clears it.
  c.frames(1);
  c.kill->Death = true;
  c.frames(3);
  EXPECT_EQ(c.shooted(), 3u);
  ASSERT_EQ(c.t.diagnostics.size(), 2u) << "one message per missing component";
  EXPECT_NE(c.t.diagnostics[0].find("Animation"), std::string::npos) << c.t.diagnostics[0];
  EXPECT_NE(c.t.diagnostics[1].find("Rigidbody"), std::string::npos) << c.t.diagnostics[1];
  // 3 + 18 = 21 flagged frames, the same 5 s after the first as in the test with all parts.
  c.frames(18);
  EXPECT_FALSE(c.animal) << "the animal is still there 5 s after it was first found dead";
}

}  // namespace
}  // namespace game
