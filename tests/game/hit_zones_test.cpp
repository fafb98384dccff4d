// The body and head hit zones: damage to the animal's root, the kill flag, the dead-body variant of
// each zone, and the hit sound.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/bullet_hit.h"
#include "engine/engine.h"
#include "engine/first_person.h"
#include "game/game.h"
#include "game/hunt/death_stag.h"
#include "game/hunt/hit_body.h"
#include "game/hunt/hit_head.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Vec3;
using hunt::testing::TestWorld;

// A stag at (0, 0, 20) with its body zone and kill flag on the main object, a head zone in front, and
// a flank zone (no kill flag of its own) on a child. Dead bodies 0 to 2 exist as templates.
struct Hunt {
  // Component types, templates and the scene must all be registered before startOrThrow, which
  // loads the scene. With damageReceiver false the component is left out of the scene text, so
  // health has no effect in that hunt.
  explicit Hunt(int health = 100, bool damageReceiver = true, std::uint32_t seed = 1) {
    registerGameComponents(t.registry);
    for (int i = 0; i < 3; ++i)
      t.addTemplate("Body" + std::to_string(i), R"({"name": "Body)" + std::to_string(i) + R"("})");
    // The text carries its own trailing comma, so the component list stays valid JSON whether or
    // not a receiver stands in front of DeathStag.
    std::string receiver = damageReceiver ? R"({"type": "DamageReceiver", "fields": {"health": )" +
                                                std::to_string(health) +
                                                R"(, "deadBodies": ["Body0", "Body1", "Body2"]}},)"
                                          : "";
    const std::string sounds = R"("fields": {"hitSounds": [{"name": "thud", "length": 0.5}]})";
    t.addScene("PlayGame", R"({"objects": [{"name": "Stag", "tag": "Enemy", "position": [0, 0, 20],
        "components": [)" + receiver + R"({"type": "DeathStag"}, {"type": "SphereCollider", "fields": {"radius": 1}},
                       {"type": "Hit_Body", )" + sounds + R"(}],
        "children": [
          {"name": "Head", "position": [0, 0, -2], "components": [{"type": "SphereCollider", "fields":
             {"radius": 0.25}}, {"type": "Hit_Head", )" + sounds + R"(}]},
          {"name": "Flank", "position": [3, 0, 0], "components": [{"type": "SphereCollider", "fields":
             {"radius": 0.25}}, {"type": "Hit_Body", )" + sounds + R"(}]}]}]})");
    t.prefs.setString("SoundOn", "True");  // hit sounds follow the sound switch
    t.startOrThrow("the hit zone test scene does not load", seed);
    t.frames(1);  // the kill flag is cleared when it starts
    stag = &t.object("Stag");
    // A killing hit destroys the stag and leaves the raw pointer dangling. The Ref turns null at
    // that point, which is why alive() asks it and not `stag`.
    stagHandle = stag;
  }

  // A bullet heading along +z, as the rifle fires it.
  hunt::Bullet& bullet(int damage, int hitForce = 200) {
    // The new object keeps its default rotation, so its forward is +z. With a hitForce of 200 a
    // hit should therefore leave an impact of (0, 0, 200).
    hunt::SceneObject& o = t.world->createObject("GoodBullet");
    hunt::Bullet& b = o.addComponent<hunt::Bullet>();
    b.damage = damage;
    b.hitForce = hitForce;
    return b;
  }
  // The hit a ray along +z makes on `zone`'s collider.
  hunt::RaycastHit hitOn(const std::string& zone, Vec3 point) {
    hunt::SceneObject& o = t.object(zone);
    return hunt::RaycastHit{point, {0, 0, -1}, 1, o.getComponent<hunt::Collider>(), &o, nullptr};
  }
  void hitBody(int damage, const std::string& zone = "Stag") {
    // The zone's handler is called directly, so no frame runs between a hit and the checks on it.
    // The point is where a ray along +z meets the body sphere: 20 less the radius 1.
    t.component<Hit_Body>(zone).onHit(hitOn(zone, {0, 0, 19}), bullet(damage));
  }
  // The point is the near side of the head sphere: the stag at 20, the head 2 in front of it, less
  // the radius 0.25, gives 17.75.
  void hitHead(int damage) { t.component<Hit_Head>("Stag/Head").onHit(hitOn("Stag/Head", {0, 0, 17.75f}), bullet(damage)); }

  bool alive() const { return stagHandle.get() != nullptr; }
  // This and flag() read through the raw `stag` pointer, so they may be called only while alive()
  // holds.
  hunt::DamageReceiver* receiver() const { return stag->getComponent<hunt::DamageReceiver>(); }
  bool flag() const { return stag->getComponent<DeathStag>()->Death; }
  // The names of the bodies found are strung together, so two bodies at once would give
  // "Body0Body1" and fail an equality check. An empty result means that nothing was left behind.
  std::string deadBody() const {
    std::string found;
    for (int i = 0; i < 3; ++i)
      if (t.world->findByName("Body" + std::to_string(i))) found += "Body" + std::to_string(i);
    return found;
  }
  hunt::SceneObject* hitSound() const { return t.world->findByName("HitSound"); }

  TestWorld t;
  hunt::SceneObject* stag = nullptr;
  hunt::Ref<hunt::SceneObject> stagHandle;
};

TEST(HitZonesTest, HeadHitDoesTripleDamageAndLeavesTheFlagClear) {
  struct Case {
    int health, damage;
    bool replaced;
    // Read only when the animal survives; in the rows with `replaced` set the receiver is gone and
    // the 0 is not compared.
    int healthLeft;
  };
  // The last row overshoots: 3 × 34 = 102 against 100, so a kill must not depend on health landing
  // exactly on zero.
  const Case cases[] = {
      {30, 10, true, 0},   // 3 × 10 uses up 30
      {31, 10, false, 1},  // one short
      {100, 34, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("health " + std::to_string(c.health) + ", damage " + std::to_string(c.damage));
    Hunt h(c.health);
    h.hitHead(c.damage);
    EXPECT_EQ(h.deadBody(), c.replaced ? "Body2" : "") << "a killing head hit leaves dead body 2";
    EXPECT_EQ(h.alive(), !c.replaced);
    if (h.alive()) {
      EXPECT_EQ(h.receiver()->health, c.healthLeft);
      EXPECT_FALSE(h.flag()) << "a head hit must not raise the kill flag";
      EXPECT_TRUE(hunt::nearlyEqual(h.receiver()->impactVelocity, {0, 0, 200}));
    }
    // An assertion, because the next line dereferences the object. The sound has to be there even
    // when the hit destroyed the animal, so it cannot belong to the stag.
    ASSERT_NE(h.hitSound(), nullptr) << "a head hit should sound";
    EXPECT_TRUE(hunt::nearlyEqual(h.hitSound()->transform().position(), {0, 0, 17.75f}));
  }
}

TEST(HitZonesTest, BodyHitRaisesTheFlagAndDamagesWithItsForce) {
  Hunt h;
  h.hitBody(30);
  EXPECT_TRUE(h.flag());
  EXPECT_EQ(h.receiver()->health, 70);
  EXPECT_TRUE(hunt::nearlyEqual(h.receiver()->impactVelocity, {0, 0, 200}))
      << "impact should be the bullet's forward times its hit force";
  ASSERT_NE(h.hitSound(), nullptr);
  EXPECT_TRUE(hunt::nearlyEqual(h.hitSound()->transform().position(), {0, 0, 19}));
}

TEST(HitZonesTest, HitsAreSilentWithTheSoundSwitchOff) {
  for (const char* value : {"False", ""}) {
    SCOPED_TRACE(std::string("SoundOn = \"") + value + "\"");
    // 500 outlasts both hits: 10 from the body and 3 × 10 from the head leave 460, and the
    // receiver can still be read.
    Hunt h(500);
    h.t.prefs.setString("SoundOn", value);
    h.hitBody(10);
    h.hitHead(10);
    EXPECT_EQ(h.hitSound(), nullptr) << "a hit sounds with the sound switch not on";
    EXPECT_EQ(h.receiver()->health, 460) << "silence must not change what the hits do";
  }
}

TEST(HitZonesTest, KillingBodyHitLeavesDeadBodyZeroOrOne) {
  std::set<std::string> seen;
  // The seed is handed to the world at its start. Trying sixteen of them gives both variants a
  // chance to turn up, and the set must end with exactly two names.
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    Hunt h(10, true, seed);
    h.hitBody(10);
    EXPECT_FALSE(h.alive());
    const std::string body = h.deadBody();
    EXPECT_TRUE(body == "Body0" || body == "Body1") << "seed " << seed << " left \"" << body << "\"";
    seen.insert(body);
  }
  EXPECT_EQ(seen.size(), 2u) << "body hits should pick either of the two body variants";
}

TEST(HitZonesTest, BodyHitWithoutDamageReceiverStillRaisesTheFlagAndSounds) {
  Hunt h(100, false);
  h.hitBody(10);
  EXPECT_TRUE(h.flag());
  EXPECT_NE(h.hitSound(), nullptr);
  EXPECT_EQ(h.deadBody(), "");
}

TEST(HitZonesTest, BodyHitOnAZoneWithoutKillFlagOnlyDamages) {
  Hunt h;
  h.hitBody(10, "Stag/Flank");
  // The flank has no receiver of its own, so the damage has to reach the one on the stag, at the
  // plain body rate: 100 - 10 = 90.
  EXPECT_EQ(h.receiver()->health, 90);
  EXPECT_FALSE(h.flag()) << "the flank has no kill flag; the animal's own flag must stay clear";
}

TEST(HitZonesTest, SecondBodyHitDuringTheDeathDelayDamagesAgain) {
  Hunt h(50);
  // No frame runs between these hits, so no delay can pass. Health goes 50, 30, 10, and the third
  // hit takes it below zero, which ends the animal at once although the flag was already up.
  h.hitBody(20);
  h.hitBody(20);
  EXPECT_TRUE(h.flag());
  EXPECT_EQ(h.receiver()->health, 10);
  h.hitBody(20);
  EXPECT_FALSE(h.alive()) << "the third hit uses up the health";
}

TEST(HitZonesTest, RealBulletsReachTheRightZone) {
  struct Case {
    const char* name;
    Vec3 from;
    int healthLeft;
    bool flag;
  };
  // At y 0 the path meets the head first, so 3 × 10 leaves 70. At y 0.8 it clears the head's
  // radius of 0.25 but still crosses the body's radius of 1, so 10 leaves 90.
  const Case cases[] = {
      {"head shot", {0, 0, 0}, 70, false},  // the head stands in front of the body
      {"body shot", {0, 0.8f, 0}, 90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hunt h;
    h.bullet(10).transform().setPosition(c.from);
    // With frames one fixed step long, physics keeps pace with the frames and the bullet gets the
    // steps it needs to fly and hit.
    h.t.frames(5, hunt::Time::kFixedStep);
    EXPECT_EQ(h.receiver()->health, c.healthLeft);
    EXPECT_EQ(h.flag(), c.flag);
    EXPECT_EQ(h.t.world->findByName("GoodBullet"), nullptr) << "the bullet should end at its hit";
  }
}

}  // namespace
}  // namespace game
