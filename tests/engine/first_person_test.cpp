// The damage receiver: health, the killing hit that swaps the animal for a dead body, and the hits it
// ignores.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/first_person.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// An animal tagged "Enemy" standing turned at (4, 0, 7), with two dead-body variants and a third
// whose template is missing.
struct AnimalRun {
  // "Lost" is listed but never added as a template, which gives index 2 a valid place in the list
  // with nothing to spawn.
  AnimalRun() {
    for (const char* body : {"Body0", "Body1"})
      t.addTemplate(body, std::string(R"({"name": ")") + body + R"(", "tag": "Dead"})");
    t.addScene("PlayGame", R"({"objects": [{"name": "Stag", "tag": "Enemy", "position": [4, 0, 7],
        "rotation": [0, 30, 0], "components": [{"type": "DamageReceiver", "fields":
        {"health": 100, "deadBodies": ["Body0", "Body1", "Lost"]}}]}]})");
    t.startOrThrow("the damage receiver test scene does not load");
    t.frames(1);
    // Once a kill removes the animal, stag must not be dereferenced; tests ask handle instead,
    // which turns false when the component is gone.
    stag = &t.component<DamageReceiver>("Stag");
    handle = stag;
  }
  int enemies() const { return t.world->countWithTag("Enemy"); }
  int deadBodies() const { return t.world->countWithTag("Dead"); }

  TestWorld t;
  DamageReceiver* stag = nullptr;
  Ref<DamageReceiver> handle;
};

// Two hits take health from 100 to 70 and then to 1, the lowest value that still counts as alive.
// The variant passed with each hit has no effect while health remains.
TEST(DamageReceiverTest, DamageThatLeavesHealthKeepsTheAnimal) {
  AnimalRun run;
  run.stag->applyDamage(30, {0, 0, 300}, 0);
  EXPECT_EQ(run.stag->health, 70);
  EXPECT_TRUE(nearlyEqual(run.stag->impactVelocity, {0, 0, 300}));
  run.stag->applyDamage(69, {1, 0, 0}, 1);
  EXPECT_EQ(run.stag->health, 1);
  EXPECT_TRUE(nearlyEqual(run.stag->impactVelocity, {1, 0, 0})) << "the last impact should be kept";
  run.t.frames(1);
  EXPECT_EQ(run.enemies(), 1);
  EXPECT_EQ(run.deadBodies(), 0);
}

// No frame runs between the hit and the first checks, so the swap has to happen inside applyDamage
// itself. The body takes over the animal's position and rotation.
TEST(DamageReceiverTest, KillingHitSwapsTheAnimalForItsDeadBodyForFiveSeconds) {
  for (int variant : {0, 1}) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    AnimalRun run;
    run.stag->applyDamage(100, {0, 0, 50}, variant);
    EXPECT_FALSE(run.handle) << "the animal should be gone at once";
    EXPECT_EQ(run.enemies(), 0) << "the hunt would still count the animal this frame";
    SceneObject* body = run.t.world->findByName("Body" + std::to_string(variant));
    ASSERT_NE(body, nullptr) << "no dead body of the hit's variant";
    EXPECT_EQ(run.deadBodies(), 1);
    EXPECT_TRUE(nearlyEqual(body->transform().position(), {4, 0, 7}));
    EXPECT_TRUE(nearlyEqual(body->transform().rotation(), Quat::euler(0, 30, 0)));
    Ref<SceneObject> bodyHandle = body;
    // 49 frames of 0.1 s reach 4.9 s, just short of the limit; the single frame after them reaches
    // 5.0 s.
    run.t.frames(49, 0.1);
    EXPECT_TRUE(bodyHandle) << "the dead body went before 5 s";
    run.t.frames(1, 0.1);
    EXPECT_FALSE(bodyHandle) << "the dead body should go 5 s after the kill";
  }
}

TEST(DamageReceiverTest, ExtremeDamageDoesNotWrapHealth) {
  AnimalRun kill;
  // 100 - 2147483647 still fits in an int, so this ends far below zero and kills.
  kill.stag->applyDamage(2147483647, {}, 0);
  EXPECT_FALSE(kill.handle) << "the largest damage should kill";

  AnimalRun heal;
  heal.stag->health = 1;
  // The smallest int, written as a subtraction because 2147483648 is no int literal. 1 minus it
  // would be 2147483649, past the int range, so health must stop at 2147483647.
  heal.stag->applyDamage(-2147483647 - 1, {}, 0);
  EXPECT_TRUE(heal.handle) << "negative damage heals, it must not wrap round into a kill";
  EXPECT_EQ(heal.stag->health, 2147483647);
}

// The list has three entries, so -1 and 3 are the nearest indices outside it. The damage still
// lands and health drops to 0, but the animal stays in the world and keeps its tag.
TEST(DamageReceiverTest, AnIndexOutsideTheListReplacesNothing) {
  for (int variant : {-1, 3}) {
    SCOPED_TRACE("variant " + std::to_string(variant));
    AnimalRun run;
    run.stag->applyDamage(100, {}, variant);
    EXPECT_TRUE(run.handle) << "the animal was removed without a dead body";
    EXPECT_EQ(run.stag->health, 0);
    run.t.frames(1);
    EXPECT_EQ(run.enemies(), 1);
    EXPECT_EQ(run.deadBodies(), 0);
  }
}

// Health is set directly, since a normal kill would remove the animal. The variant is valid and
// the velocity nonzero, so a hit that was not ignored would show up as a changed impact or a body.
TEST(DamageReceiverTest, NoDamageOnceHealthIsBelowOne) {
  for (int health : {0, -5}) {
    SCOPED_TRACE("health " + std::to_string(health));
    AnimalRun run;
    run.stag->health = health;
    run.stag->applyDamage(10, {9, 9, 9}, 0);
    EXPECT_EQ(run.stag->health, health);
    EXPECT_TRUE(nearlyEqual(run.stag->impactVelocity, {})) << "an ignored hit must not change the impact";
    EXPECT_TRUE(run.handle);
    EXPECT_EQ(run.deadBodies(), 0);
  }
}

// Unlike an index outside the list, index 2 names an entry, so the animal is removed even though
// no body can replace it.
TEST(DamageReceiverTest, MissingDeadBodyIsSaidOnceAndTheKillStillCounts) {
  AnimalRun run;
  run.stag->applyDamage(100, {}, 2);
  EXPECT_FALSE(run.handle) << "an animal whose dead body is missing must still leave the hunt";
  EXPECT_EQ(run.enemies(), 0);
  // Fatal, because the next line reads the first diagnostic and needs it to exist.
  ASSERT_EQ(run.t.diagnostics.size(), 1u);
  EXPECT_NE(run.t.diagnostics[0].find("\"Lost\""), std::string::npos) << run.t.diagnostics[0];
}

}  // namespace
}  // namespace hunt
