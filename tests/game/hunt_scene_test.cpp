// A hunt through the real game: the shipped build, scenes and animal templates, driven by a script
// through the runner as a player's bot would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "game/progress/levels.h"
#include "engine/math.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using RunResult = hunt::testing::CliRun;

// Runs the real command line against a preferences file in a directory of the test's own.
// GoogleTest builds a new fixture for each test, while every run() inside one test passes the same
// prefs.json path, so runs of one test are not independent of what an earlier one stored there.
class HuntSceneTest : public ::testing::Test {
 protected:
  RunResult run(const std::string& script) {
    return hunt::testing::runCli({"run", "--build", "main", "--prefs", (dir_ / "prefs.json").string(), "-"}, script);
  }

  hunt::testing::ScratchDir scratch_{"hunt-game"};
  // Members are initialised in the order they are declared, so dir_ has to stay below scratch_,
  // whose path it copies.
  const fs::path dir_ = scratch_.path();
};

// "(1, 0, 2) (3.5, 0, -4)" as points.
std::vector<hunt::Vec3> parsePositions(const std::string& text) {
  std::vector<hunt::Vec3> points;
  std::istringstream in(text);
  // These four swallow the brackets and commas, and nobody checks which characters they really
  // were. A group that is cut short fails the stream and is not added, so the points before it are
  // kept and empty text gives an empty list; callers have to check the count themselves.
  char open = 0, comma1 = 0, comma2 = 0, close = 0;
  hunt::Vec3 p;
  while (in >> open >> p.x >> comma1 >> p.y >> comma2 >> p.z >> close) points.push_back(p);
  return points;
}

TEST_F(HuntSceneTest, LevelNineFromStartToTheMenu) {
  // The order of the script matters: each destroy takes one animal, the count is read before
  // another frame runs, and the next frame is the one in which the hunt must notice the win and
  // store the unlock.
  RunResult r = run(
      "set static GameMaster.LevelNo 9\n"
      "load PlayGame\n"
      "frames 1\n"
      "print count Enemy\n"
      "print field @MasterChild MasterChild.Levelstime\n"
      "print position #Player\n"
      "print position Regions/Desert/DesertPos\n"
      "print label HUD/Stages\n"
      "destroy #Enemy\n"
      "destroy #Enemy\n"
      "destroy #Enemy\n"
      "destroy #Enemy\n"
      "destroy #Enemy\n"
      "print count Enemy\n"
      "frames 1\n"
      "print pref level10\n"
      "frames 3\n"
      "print active HUD/NextLevelPanel\n"
      "print active HUD/PauseButton\n"
      "call @MasterChild MasterChild.nextLevel\n"
      "frames 1\n"
      "print scene\n"
      "print static MenuManager.IsNextbtn\n"
      "print static MenuManager.SceneSelection\n"
      "print pref level10\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("count Enemy"), "5") << "level 9 (Desert 3) should bring five zebras";
  // One frame has run since the load, so the clock must already be below 120, but by less than a
  // tenth of a second. Text that is not a number makes stod throw, which fails the test too.
  double left = std::stod(r.printed("field @MasterChild MasterChild.Levelstime"));
  EXPECT_LT(left, 120);
  EXPECT_GT(left, 119.9) << "level 9 should start with 120 s";
  // Moved to the Desert's start point, and standing on the ground there.
  hunt::Vec3 at = parsePositions(r.printed("position #Player")).at(0), start = parsePositions(r.printed("position Regions/Desert/DesertPos")).at(0);
  EXPECT_NEAR(at.x, start.x, 1e-3) << "the player is not at the Desert start";
  EXPECT_NEAR(at.z, start.z, 1e-3) << "the player is not at the Desert start";
  // Height gets a looser tolerance than x and z because the player stands on the ground, which
  // need not be level with the marker.
  EXPECT_NEAR(at.y, start.y, 0.5) << "the player does not stand on the ground at the Desert start";
  EXPECT_EQ(r.printed("label HUD/Stages"), "5");
  // The second argument picks a later answer to the same print command, counted from zero: 0 is
  // the five animals at the start, 1 the count after the five destroys.
  EXPECT_EQ(r.printed("count Enemy", 1), "0");
  EXPECT_EQ(r.printed("pref level10"), "unlocked") << "completing level 9 does not unlock level 10";
  // Four frames run between the last destroy and this print (1 + 3), and three of them are to log
  // the line.
  EXPECT_EQ(r.countBefore("Complete", "active HUD/NextLevelPanel"), 3)
      << "\"Complete\" should be logged in each of the three frames after the end";
  EXPECT_EQ(r.printed("active HUD/NextLevelPanel"), "True");
  EXPECT_EQ(r.printed("active HUD/PauseButton"), "False");
  EXPECT_EQ(r.printed("scene"), "menu 1");
  EXPECT_EQ(r.printed("static MenuManager.IsNextbtn"), "True");
  EXPECT_EQ(r.printed("static MenuManager.SceneSelection"), "1");
  EXPECT_EQ(r.printed("pref level10", 1), "unlocked") << "the unlock did not survive the way to the menu";
}

TEST_F(HuntSceneTest, TheSplashAdControllerServesTheHunt) {
  // Both ad commands come before the wait, while the splash is still up, and the hunt is loaded
  // later in the same run. That way the hunt has to use what the splash obtained.
  RunResult r = run(
      "ads facebook loaded\n"
      "ads video ready\n"
      "wait 6\n"
      "print scene\n"
      "set static GameMaster.LevelNo 1\n"
      "load PlayGame\n"
      "frames 1\n"
      "print ads\n"
      "print count Enemy\n"
      "click HUD/PauseButton\n"
      "print ads\n"
      "print timescale\n"
      "frames 1\n"
      "click HUD/Pause/Resume\n"
      "frames 1\n"
      "print active Qz-FPP\n"
      "print active TolvMapSystem\n"
      "print field @MasterChild MasterChild.isPaused\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("scene"), "menu 1") << "the splash did not move on after 6 s";
  // The hunt's start-up request finds no AdMob fill and shows the Facebook ad loaded at the splash.
  EXPECT_EQ(r.printed("ads"), "admob shown 0 loads 1, facebook shown 1 loads 1, video shown 0");
  EXPECT_EQ(r.printed("count Enemy"), "3") << "level 1 should bring three gazelles";
  // The pause button pauses and asks for a video.
  EXPECT_EQ(r.printed("ads", 1), "admob shown 0 loads 1, facebook shown 1 loads 1, video shown 1");
  // Read straight after the click, with no frame between; at that moment the time scale is still
  // expected to be 1.
  EXPECT_EQ(r.printed("timescale"), "1");
  EXPECT_EQ(r.printed("active Qz-FPP"), "True") << "the touch controls did not come back after Resume";
  EXPECT_EQ(r.printed("active TolvMapSystem"), "True") << "the minimap did not come back after Resume";
  EXPECT_EQ(r.printed("field @MasterChild MasterChild.isPaused"), "False");
  // The counts above hold two loads, one of AdMob and one of Facebook, but only the one that was
  // filled is to log this line.
  EXPECT_EQ(r.count("Interstitial ad loaded."), 1);
}



// Each region is a square of 1,000 units around its centre; its animals must never leave it, though
// one template serves several regions.
TEST_F(HuntSceneTest, AnimalsWanderWithoutLeavingTheirRegion) {
  struct Case {
    int level;
    const char* region;
    hunt::Vec3 centre;
    size_t animals;
  };
  for (const Case& c : {Case{1, "Jungle", {0, 0, 0}, 3}, Case{19, "Snow", {2000, 0, 2000}, 2},
                        Case{8, "Desert", {2000, 0, 0}, 4}}) {
    std::string script = "set static GameMaster.LevelNo " + std::to_string(c.level) + "\nload PlayGame\nframes 1\n";
    // Two rounds of print and wait plus the print after the loop give three samples, at about 0,
    // 10 and 20 seconds.
    for (int i = 0; i < 2; ++i) script += "print positions Enemy\nwait 10\n";
    script += "print positions Enemy\n";
    RunResult r = run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<hunt::Vec3> first = parsePositions(r.printed("positions Enemy", 0));
    // This and the same check on each sample must be ASSERTs: the last loop indexes first and last
    // up to c.animals.
    ASSERT_EQ(first.size(), c.animals) << "level " << c.level << " spawned " << first.size();
    for (int sample = 0; sample <= 2; ++sample) {
      std::vector<hunt::Vec3> now = parsePositions(r.printed("positions Enemy", sample));
      ASSERT_EQ(now.size(), c.animals) << "an animal of level " << c.level << " vanished by sample " << sample;
      for (hunt::Vec3 p : now) {
        EXPECT_LT(std::abs(p.x - c.centre.x), 500) << "level " << c.level << " animal left the " << c.region;
        EXPECT_LT(std::abs(p.z - c.centre.z), 500) << "level " << c.level << " animal left the " << c.region;
        // Tighter than the square: an animal 450 units east of the centre passes the two checks
        // above and fails here.
        EXPECT_LT(hunt::distance(p, c.centre), 420) << "level " << c.level << " animal strayed from the "
                                                     << c.region << "'s targets";
      }
    }
    std::vector<hunt::Vec3> last = parsePositions(r.printed("positions Enemy", 2));
    // Animals are paired by their place in the printed list, so the order must hold between
    // samples. Only the start and end points are compared, not the way walked.
    for (size_t i = 0; i < c.animals; ++i)
      EXPECT_GT(hunt::distance(first[i], last[i]), 1) << "animal " << i << " of level " << c.level << " never moved";
  }
}

// A level whose animals cannot be made (a broken template) has nothing left to hunt from its first
// frame; that is not a win: nothing is unlocked, the hunt says why, and the run ends with exit 3.
TEST_F(HuntSceneTest, ALevelWhoseAnimalsCannotBeMadeIsNotWon) {
  // The broken template goes into a copy of the build, so the shipped assets stay as they are for
  // other tests.
  const fs::path build = dir_ / "build";
  fs::create_directories(build);
  fs::copy(fs::path(HUNT_ASSETS_DIR) / "main.build.json", build / "main.build.json");
  fs::copy(fs::path(HUNT_ASSETS_DIR) / "scenes", build / "scenes", fs::copy_options::recursive);
  fs::copy(fs::path(HUNT_ASSETS_DIR) / "templates", build / "templates", fs::copy_options::recursive);
  const std::string animal = game::levelInfo(1)->animal;
  // The text is still well-formed JSON; the layer of 99 is what must get the template refused. The
  // stream is a temporary, so the file is closed by the end of this statement, before the run
  // reads it.
  std::ofstream(build / "templates" / (animal + ".json"), std::ios::trunc) << R"({"name": ")" << animal << R"(", "layer": 99})";
  RunResult r = hunt::testing::runCli({"run", "--build", (build / "main.build.json").string(), "--prefs",
                                       (dir_ / "prefs.json").string(), "-"},
                                      "set static GameMaster.LevelNo 1\nload PlayGame\nframes 3\nprint count Enemy\n"
                                      "print field @MasterChild MasterChild.isCompleted\nprint pref level2\n");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  // A won level also counts zero animals, so this alone proves little; the flag, the unlock and
  // the log below tell the two apart.
  EXPECT_EQ(r.printed("count Enemy"), "0");
  EXPECT_EQ(r.printed("field @MasterChild MasterChild.isCompleted"), "False");
  EXPECT_EQ(r.printed("pref level2"), "") << "a level with no animals made unlocked the next";
  EXPECT_EQ(r.count("Complete"), 0);
  EXPECT_NE(r.err.find("level 1 cannot be won"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(animal), std::string::npos) << r.err;
}

// Numbers a script may set, far beyond any sense: the hunt goes on, and what it shows stays a number.
TEST_F(HuntSceneTest, HugeNumbersFromAScriptStayNumbers) {
  // 3e38 lies just under the largest float, about 3.4e38, so the clock starts out finite. Its
  // label is read before the time scale is raised, which keeps the two huge values apart.
  RunResult r = run(
      "set static GameMaster.LevelNo 1\n"
      "load PlayGame\n"
      "frames 1\n"
      "set field @MasterChild MasterChild.Levelstime 3e38\n"
      "frames 1\n"
      "print label HUD/Time\n"
      "set timescale 1e30\n"
      "frames 3\n"
      "print scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A minus sign would betray a number that overflowed or wrapped round on its way to the label.
  EXPECT_EQ(r.printed("label HUD/Time").find('-'), std::string::npos) << r.printed("label HUD/Time");
  EXPECT_EQ(r.printed("scene"), "PlayGame 2");
}

}  // namespace
}  // namespace game
