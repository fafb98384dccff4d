// The animal spawner: which animals each of the 24 levels puts where, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "game/hunt/spawaner.h"
#include "game/progress/game_master.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Quat;
using hunt::Vec3;
using hunt::testing::TestWorld;

// The index is the region number r used throughout: Jungle, Desert, Mountain, Snow. The expected
// table's columns and the arrays of level fields, templates and point lists below follow the same
// order.
const char* const kPrefixes[] = {"JSpawnpoints", "DSpawnpoints", "MSpawnpoints", "SSpawnpoints"};
// Template names as the spawner asks for them, the lower-case "cheetah" included.
const char* const kAnimals[] = {"Gazelle", "Lion", "cheetah", "Tiger", "Zebra", "Rhino", "Elephant"};

// Spawn point i (1–10) of region r (0–3) stands and faces somewhere no other point does.
Vec3 pointPosition(int r, int i) { return {100.0f * r + i, 0, 10.0f * r}; }
// r stays below the step of 9, so no two points share a yaw: region 2, point 5 faces 9 * 5 + 2 =
// 47 degrees and stands at (205, 0, 20). An animal put at the wrong point therefore fails on
// position and rotation.
Quat pointRotation(int r, int i) { return Quat::euler(0, 9.0f * i + r, 0); }

// The forty spawn points (a missing one can be left out), the spawner, and the animal templates.
struct SpawnRun {
  TestWorld t;

  // omit takes full point names such as "JSpawnpoints2" and leaves those objects out of the scene.
  // missingTemplates takes animal names and leaves those templates unregistered. With both empty
  // the scene is complete.
  explicit SpawnRun(int level, const std::set<std::string>& omit = {},
                    const std::set<std::string>& missingTemplates = {}) {
    registerGameComponents(t.registry);
    // The spawner comes first, so each point after it can begin with a comma, whichever points are
    // left out.
    std::string objects = R"({"name": "Spawner", "components": [{"type": "Spawaner"}]})";
    for (int r = 0; r < 4; ++r)
      for (int i = 1; i <= 10; ++i) {
        std::string name = kPrefixes[r] + std::to_string(i);
        if (omit.contains(name)) continue;
        Vec3 p = pointPosition(r, i);
        // The yaw is written out here a second time and must stay the same formula as in
        // pointRotation, or the rotation checks fail. The values are whole numbers, so the decimal
        // text from to_string loses nothing.
        objects += R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(p.x) + ", 0, " +
                   std::to_string(p.z) + R"(], "rotation": [0, )" + std::to_string(9.0f * i + r) + ", 0]}";
      }
    t.addScene("PlayGame", R"({"objects": [)" + objects + "]}");
    for (const char* animal : kAnimals)
      if (!missingTemplates.contains(animal))
        t.addTemplate(animal, std::string(R"({"name": ")") + animal + R"(", "tag": "Enemy"})");
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, so
    // a scene that does not load throws instead.
    t.startOrThrow("the spawner test scene does not load");
    GameMaster::statics(*t.world).LevelNo = level;  // read when the spawner starts, in the first frame
  }

  Spawaner& spawner() { return t.component<Spawaner>("Spawner"); }
  // Finds the spawned animals by the tag their templates carry; the spawner and the points have no
  // such tag in this scene.
  std::vector<hunt::SceneObject*> animals() { return t.world->findAllWithTag("Enemy"); }
};

class SpawnerTest : public ::testing::Test {};

TEST_F(SpawnerTest, EveryLevelSpawnsItsAnimalsAtItsRegionsFirstPointsOnce) {
  struct Spawn {
    const char* animal;
    int count;
  };
  // Rows: level within the region; columns: Jungle, Desert, Mountain, Snow.
  const Spawn table[6][4] = {
      {{"Gazelle", 3}, {"Lion", 2}, {"cheetah", 2}, {"Tiger", 2}},
      {{"Tiger", 4}, {"Gazelle", 4}, {"Zebra", 4}, {"Rhino", 4}},
      {{"Elephant", 5}, {"Zebra", 5}, {"Rhino", 6}, {"Lion", 6}},
      {{"Zebra", 6}, {"Tiger", 7}, {"Lion", 8}, {"cheetah", 7}},
      {{"cheetah", 8}, {"Rhino", 8}, {"Gazelle", 9}, {"Gazelle", 9}},
      {{"Rhino", 10}, {"Elephant", 10}, {"Elephant", 10}, {"Elephant", 10}},
  };
  for (int level = 1; level <= 24; ++level) {
    const int region = (level - 1) / 6;
    // Levels count from 1 and fill a region six at a time. Level 9 gives region 8 / 6 = 1, Desert,
    // and row 8 % 6 = 2, so five zebras are expected.
    const Spawn want = table[(level - 1) % 6][region];
    SpawnRun run(level);
    run.t.frames(1);

    std::vector<hunt::SceneObject*> animals = run.animals();
    // Has to stop the test on a mismatch, since the loop below indexes animals up to the wanted
    // count.
    ASSERT_EQ(static_cast<int>(animals.size()), want.count)
        << "level " << level << " spawned " << animals.size() << " animals, wants " << want.count;
    for (int k = 0; k < want.count; ++k) {
      EXPECT_EQ(animals[k]->name(), want.animal) << "level " << level << " spawned a " << animals[k]->name();
      // Points are numbered from 1, so animal k belongs at point k + 1. This relies on the world
      // listing tagged objects in the order they were spawned.
      EXPECT_TRUE(hunt::nearlyEqual(animals[k]->transform().position(), pointPosition(region, k + 1)))
          << "level " << level << ": animal " << k + 1 << " is not at " << kPrefixes[region] << k + 1;
      EXPECT_TRUE(hunt::nearlyEqual(animals[k]->transform().rotation(), pointRotation(region, k + 1)))
          << "level " << level << ": animal " << k + 1 << " does not face as " << kPrefixes[region] << k + 1;
    }

    Spawaner& s = run.spawner();
    const int fields[] = {s.JL, s.DL, s.ML, s.SL};
    const hunt::TemplateHandle* stages[] = {&s.JStage, &s.DStage, &s.MStage, &s.SStage};
    for (int r = 0; r < 4; ++r) {
      // The level's own region ends with 100 in its field and the animal's name in its template
      // handle. The other three must keep 0 and an empty name, which shows that a level does not
      // touch its neighbours.
      EXPECT_EQ(fields[r], r == region ? 100 : 0) << "level " << level << ": region " << r << "'s level field";
      EXPECT_EQ(stages[r]->name, r == region ? want.animal : "") << "level " << level << ": region " << r << "'s template";
    }
    // More frames with the field at 100 must not add animals.
    run.t.frames(5);
    EXPECT_EQ(static_cast<int>(run.animals().size()), want.count) << "level " << level << " spawned again later";
    EXPECT_TRUE(run.t.diagnostics.empty()) << "level " << level << ": " << run.t.diagnostics.front();
  }
}

TEST_F(SpawnerTest, EveryRegionLooksUpItsTenPointsWhateverTheLevel) {
  // Level 3 is a Jungle level and needs five points there, yet the lists of the other regions must
  // be filled as well.
  SpawnRun run(3);
  run.t.frames(1);
  Spawaner& s = run.spawner();
  const std::vector<hunt::Ref<hunt::SceneObject>>* lists[] = {&s.JungleSpawnpoints, &s.DesertSpawnpoints,
                                                              &s.MountSpawnpoints, &s.SnowSpawnpoints};
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(lists[r]->size(), 10u) << kPrefixes[r] << " list";
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ((*lists[r])[i].get(), &run.t.object(kPrefixes[r] + std::to_string(i + 1)))
          << kPrefixes[r] << " list, element " << i;
  }
}

TEST_F(SpawnerTest, ALevelOutsideTheCatalogueSpawnsNothing) {
  // 0 and 25 sit just outside the range. Division truncates toward zero, so for 0 and -3 the
  // formula (level - 1) / 6 still gives 0, the Jungle: a range check on the level itself is what
  // keeps these empty.
  for (int level : {0, 25, -3}) {
    SpawnRun run(level);
    run.t.frames(3);
    EXPECT_TRUE(run.animals().empty()) << "level " << level << " spawned animals";
    Spawaner& s = run.spawner();
    EXPECT_EQ(s.JL + s.DL + s.ML + s.SL, 0) << "level " << level << " set a region's level";
    EXPECT_TRUE(run.t.diagnostics.empty()) << "level " << level << ": " << run.t.diagnostics.front();
  }
}

TEST_F(SpawnerTest, AMissingSpawnPointLosesOnlyItsAnimalAndIsNamedOnce) {
  SpawnRun run(1, {"JSpawnpoints2"});  // three gazelles at JSpawnpoints1–3
  run.t.frames(3);
  std::vector<hunt::SceneObject*> animals = run.animals();
  ASSERT_EQ(animals.size(), 2u) << "level 1 without JSpawnpoints2 spawned " << animals.size() << " animals, wants 2";
  // The second animal is the one for point 3. The gap is not made up for with point 4, so the
  // level holds two animals instead of three.
  EXPECT_TRUE(hunt::nearlyEqual(animals[1]->transform().position(), pointPosition(0, 3)));
  ASSERT_EQ(run.t.diagnostics.size(), 1u) << "one missing spawn point, " << run.t.diagnostics.size() << " messages";
  EXPECT_NE(run.t.diagnostics[0].find("JSpawnpoints2"), std::string::npos) << run.t.diagnostics[0];
}

TEST_F(SpawnerTest, AMissingTemplateSpawnsNothingAndIsNamedOnce) {
  // Level 7 is the first Desert level: region 6 / 6 = 1, row 0.
  SpawnRun run(7, {}, {"Lion"});  // two lions
  run.t.frames(4);
  EXPECT_TRUE(run.animals().empty());
  // The field reaches 100 even though nothing was spawned, so the lookup is not repeated in later
  // frames.
  EXPECT_EQ(run.spawner().DL, 100) << "the spawner keeps trying a template that is not there";
  // Over four frames there are two messages and no repeats: the first names the template, the
  // second says what its absence means for the level.
  ASSERT_EQ(run.t.diagnostics.size(), 2u) << "one missing template, " << run.t.diagnostics.size() << " messages";
  EXPECT_NE(run.t.diagnostics[0].find("\"Lion\""), std::string::npos) << run.t.diagnostics[0];
  EXPECT_NE(run.t.diagnostics[1].find("level 7 cannot be won: 2 of its 2 animals (\"Lion\")"), std::string::npos)
      << run.t.diagnostics[1];
}

}  // namespace
}  // namespace game
