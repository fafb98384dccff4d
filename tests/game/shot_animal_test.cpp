// A bullet fired at an animal of the real hunt scene, from the shipped templates: the whole road from
// the hit zone to the kill flag, the death clip, the dead body and the hunt's count.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/hunt/death_stag.h"
#include "game/progress/game_master.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ShotAnimalTest : public ::testing::Test {
 protected:
  // Components are registered before the world exists, since it is built with this registry. The
  // build settings are checked first because they are dereferenced and moved into the world. An
  // ASSERT that fails here ends the set-up, and GoogleTest then skips the test body.
  void SetUp() override {
    hunt::registerEngineComponents(registry);
    registerGameComponents(registry);
    std::string error;
    auto build = hunt::readBuildFile(std::string(HUNT_ASSETS_DIR) + "/main.build.json", error);
    ASSERT_TRUE(build) << error;
    hunt::WorldServices services;
    services.log = [this](std::string_view line) { log.emplace_back(line); };
    services.diagnostics = [this](std::string_view line) { diagnostics.emplace_back(line); };
    services.prefs = &prefs;
    world = std::make_unique<hunt::WorldHost>(registry, std::make_shared<hunt::DirectoryAssets>(HUNT_ASSETS_DIR),
                                          std::move(*build), std::move(services));
    hunt::installEngineSystems(*world);
    // Set before the first step, because the spawner reads the level when it starts in that step.
    // Set later, the single step below would fill the scene for another level.
    GameMaster::statics(*world).LevelNo = 1;  // three gazelles in the Jungle
    ASSERT_TRUE(world->loadSceneNow("PlayGame"));
    world->step(kFrame);
    ASSERT_EQ(world->countWithTag("Enemy"), 3) << "level 1 should hold three gazelles";
    gazelle = world->findWithTag("Enemy");
  }

  // A bullet 10 units away on the side `from`, aimed at the target point.
  void fireAt(hunt::Vec3 target, int damage, hunt::Vec3 side = {-1, 0, 0}) {
    // The 10 units hold for a side of length 1. With the default side, a target at (0, 0.55, 0)
    // puts the bullet at (-10, 0.55, 0), turned to face +x. Nothing flies yet: the caller has to
    // step the world.
    hunt::Vec3 from = target + side * 10.0f;
    hunt::SceneObject& shot = world->createObject("Shot");
    shot.transform().setPosition(from);
    shot.transform().lookAt(target);
    shot.addComponent<hunt::Bullet>().damage = damage;
  }
  // Reads the raw gazelle pointer, so call it while the animal still exists, before the shot that
  // may remove it.
  hunt::Vec3 bodyCentre() const { return gazelle->transform().position() + hunt::Vec3{0, 0.55f, 0}; }
  int shootedLines() const { return static_cast<int>(std::count(log.begin(), log.end(), "Shooted")); }

  // Members are destroyed in reverse order, so the registry and the prefs, both handed to the
  // world, outlive it.
  hunt::Registry registry;
  hunt::MemoryPrefStore prefs;
  std::unique_ptr<hunt::WorldHost> world;
  // A plain pointer that does not notice removal. The tests copy it into a hunt::Ref, which turns
  // false once the object is gone, and use that after the shot.
  hunt::SceneObject* gazelle = nullptr;
  std::vector<std::string> log, diagnostics;
};

TEST_F(ShotAnimalTest, ABodyHitThatLeavesHealthStopsTheAnimalAndRemovesItFiveSecondsLater) {
  hunt::Ref<hunt::SceneObject> animal = gazelle;
  fireAt(bodyCentre(), 1);  // health 40 of the shipped gazelle stays above 0
  world->step(kFrame);
  world->step(kFrame);
  ASSERT_TRUE(animal) << "a hit that leaves health must not remove the animal at once";
  EXPECT_TRUE(animal->getComponent<DeathStag>()->Death) << "the body hit raised no kill flag";
  EXPECT_EQ(animal->getComponent<hunt::DamageReceiver>()->health, 39);
  EXPECT_EQ(animal->getComponent<hunt::NavigationAgent>()->speed, 0) << "a flagged animal keeps walking";
  EXPECT_EQ(animal->getComponent<hunt::Animation>()->currentClip(), "death");
  EXPECT_TRUE(animal->getComponent<hunt::Rigidbody>()->isKinematic);

  int framesFlagged = shootedLines();
  // The flag may have been up for one or two frames by now, so the log tells when it began. Two
  // "Shooted" lines mean it rose one frame before the present time; one line means it rose just
  // now.
  double flaggedAt = world->time().time - kFrame * (framesFlagged - 1);
  while (animal && world->time().time < flaggedAt + 6) world->step(kFrame);
  // The loop ends either when the animal goes or at six seconds, so an animal that stays fails
  // here instead of hanging the test.
  EXPECT_FALSE(animal) << "the animal outlived its five seconds";
  EXPECT_NEAR(world->time().time - flaggedAt, 5.0, 2 * kFrame) << "removed at the wrong time";
  // Five seconds at 60 frames a second give about 300 lines. The bound of 250 leaves room for a
  // few frames at either end but rules out a line logged once or now and then.
  EXPECT_GT(shootedLines(), 250) << "\"Shooted\" should be logged every flagged frame";
  EXPECT_EQ(world->countWithTag("Enemy"), 2);
}

TEST_F(ShotAnimalTest, AHitThatUsesUpTheHealthLeavesADeadBodyAndDropsTheCountAtOnce) {
  hunt::Ref<hunt::SceneObject> animal = gazelle;
  // Copied before the shot, since the animal and its transform are gone by the time the body's
  // place is compared.
  hunt::Vec3 where = gazelle->transform().position();
  fireAt(bodyCentre(), 100);
  // The bullet flies in the physics step of the next frame; the count must drop within that frame.
  world->step(kFrame);
  if (animal) world->step(kFrame);
  EXPECT_FALSE(animal) << "the animal should be replaced at once";
  EXPECT_EQ(world->countWithTag("Enemy"), 2);
  // Either body name will do, so the test does not depend on which one was chosen. It stays null
  // when neither is found, and the ASSERT below stops before it is dereferenced.
  hunt::SceneObject* body = nullptr;
  for (const char* name : {"GazelleDead1", "GazelleDead2"})
    if (hunt::SceneObject* o = world->findByName(name)) body = o;
  ASSERT_NE(body, nullptr) << "no dead body 0 or 1 in the animal's place";
  EXPECT_LT(hunt::distance(body->transform().position(), where), 1.0f);
  EXPECT_NE(body->tag(), "Enemy") << "a dead body must not count as an animal";
  for (const std::string& d : diagnostics)
    EXPECT_EQ(d.find("template"), std::string::npos) << d;  // every dead body the receiver names exists
}

TEST_F(ShotAnimalTest, AHeadShotTriplesTheDamageWithoutTheKillFlag) {
  hunt::SceneObject* head = gazelle->child("Head");
  ASSERT_NE(head, nullptr);
  // Chosen so that the tripled damage leaves the animal just alive: 31 - 3 * 10 = 1. An untripled
  // hit would leave 21, and a larger factor would use up the health and remove the animal.
  gazelle->getComponent<hunt::DamageReceiver>()->health = 31;
  hunt::Ref<hunt::SceneObject> animal = gazelle;
  fireAt(head->transform().position(), 10, gazelle->transform().forward());  // face to face
  world->step(kFrame);
  world->step(kFrame);
  ASSERT_TRUE(animal);
  EXPECT_EQ(animal->getComponent<hunt::DamageReceiver>()->health, 1);
  EXPECT_FALSE(animal->getComponent<DeathStag>()->Death) << "a head hit must not raise the kill flag";
}

}  // namespace
}  // namespace game
