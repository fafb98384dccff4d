// Every level of the main build starts with game in sight: from the region's start point, looking
// the way the hunt leaves the player facing, one of the level's animals shows in the plain view near
// enough for a fair scoped shot, and one still shows a few seconds later while the herd sets off for
// its wander targets. Seen through the bot's senses, so terrain, cover, other animals, the fog and
// the edge of the screen all count as they do for a player.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/bot/senses.h"
#include "app/startup.h"
#include "game/progress/game_master.h"
#include "game/progress/levels.h"
#include "tests/support/scratch_dir.h"

namespace hunt::bot {
namespace {

// Nearer than this a casual hunter takes the shot without walking closer (its profile's walkBeyond).
constexpr float kFairShot = 110;
// Too close and the animal bolts at the first step the hunter takes.
constexpr float kNotOnTopOfThePlayer = 55;

class LevelStart : public ::testing::Test {
 protected:
  // The world at the level's start, on the phone's usual landscape screen.
  WorldHost& startLevel(int level) {
    app::StartOptions start;
    start.prefs = scratch_.path() / "prefs.json";
    start.log = [](std::string_view) {};
    start.displayWidth = 1280;
    start.displayHeight = 800;
    started_ = app::startGame(start);
    if (!started_.session) throw std::runtime_error("the game does not start: " + started_.message);
    WorldHost& world = started_.session->world();
    game::GameMaster::statics(world).LevelNo = level;
    if (!world.loadSceneNow("PlayGame")) throw std::runtime_error("the hunt does not load");
    return world;
  }

  static void run(WorldHost& world, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) world.step(1.0 / 60);
  }

  // What the hunter sees, nearest first, for the failure message.
  static std::string describe(const std::vector<SeenAnimal>& seen) {
    std::ostringstream out;
    for (const SeenAnimal& a : seen) out << " " << a.distance;
    return seen.empty() ? " nothing" : out.str();
  }

  static bool fairShotInSight(const std::vector<SeenAnimal>& seen) {
    for (const SeenAnimal& a : seen)
      if (a.distance <= kFairShot && a.distance >= kNotOnTopOfThePlayer) return true;
    return false;
  }

  hunt::testing::ScratchDir scratch_{"hunt-level-start"};
  app::Started started_;
};

TEST_F(LevelStart, EveryLevelOpensWithAnAnimalInSightWithinAFairShot) {
  for (int level = 1; level <= game::levelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    WorldHost& world = startLevel(level);
    PlayerSenses senses(world);
    run(world, 0.1);
    std::vector<SeenAnimal> seen = senses.animalsInSight(0);
    EXPECT_TRUE(fairShotInSight(seen)) << "at the start, in sight at judged distances:" << describe(seen);
    // The time it takes to raise the scope and settle on one.
    run(world, 3);
    seen = senses.animalsInSight(0);
    EXPECT_TRUE(fairShotInSight(seen)) << "3 s on, in sight at judged distances:" << describe(seen);
  }
}

}  // namespace
}  // namespace hunt::bot
