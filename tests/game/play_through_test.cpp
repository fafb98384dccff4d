// Whole hunts played through the runner from the shipped scripts, as a player or a bot would: no
// cheats, only input, aiming and queries.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class PlayThroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = fs::temp_directory_path() / ("hunt-play-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    fs::remove(prefs_);
  }
  void TearDown() override {
    fs::remove(prefs_);
  }

  static std::string scriptPath(const std::string& name) { return std::string(HUNT_ASSETS_DIR) + "/scripts/" + name; }

  // Runs a shipped script; returns stdout lines and sets exitCode.
  std::vector<std::string> run(const std::string& script, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"run", "--build", "main", "--prefs", prefs_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(scriptPath(script));
    std::istringstream in;
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    exitCode = hunt::runner::runCommandLine(args, in, out);
    err = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  fs::path prefs_;
  int exitCode = -1;
  std::string err;
};

TEST_F(PlayThroughTest, LevelOneIsWonByShootingWithTheScopeUp) {
  std::ifstream file(scriptPath("hunt-level1.hunt"));
  for (std::string line; std::getline(file, line);) {
    std::string word = line.substr(0, line.find(' '));
    EXPECT_TRUE(word != "destroy" && word != "set") << "the play-through cheats: " << line;
  }
  std::vector<std::string> out = run("hunt-level1.hunt");
  ASSERT_EQ(exitCode, 0) << err;
  EXPECT_TRUE(has(out, "Complete")) << "the level was never completed";
  EXPECT_TRUE(has(out, "count Enemy = 0")) << "gazelles survived the hunt";
  EXPECT_TRUE(has(out, "pref level2 = unlocked"));
  EXPECT_TRUE(has(out, "active HUD/NextLevelPanel = True"));
}

TEST_F(PlayThroughTest, LevelThirteenIsLostWhenTheCountdownRunsOut) {
  std::vector<std::string> out = run("timeout-level13.hunt");
  ASSERT_EQ(exitCode, 0) << err;
  EXPECT_TRUE(has(out, "active HUD/Gameover = True")) << "no game-over panel after the countdown";
  EXPECT_TRUE(has(out, "active HUD/PauseButton = False"));
  EXPECT_TRUE(has(out, "label HUD/Time = -1:59"));
  EXPECT_FALSE(has(out, "Complete"));
}

TEST_F(PlayThroughTest, TheOverlayShowsTheCrosshairOrTheScopeScaledToTheScreen) {
  fs::path script = fs::temp_directory_path() / ("hunt-draw-" + std::to_string(::getpid()) + ".hunt");
  std::ofstream(script) << "set static GameMaster.LevelNo 1\nload PlayGame\nframes 1\nprint draw\n"
                           "tap Fire3\nframes 2\nprint draw\n";
  std::vector<std::string> args = {"run", "--build", "main", "--prefs", prefs_.string(), script.string()};
  std::istringstream in;
  std::ostringstream out;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(hunt::runner::runCommandLine(args, in, out), 0);
  ::testing::internal::GetCapturedStderr();
  fs::remove(script);
  // The scene draws in 1280 x 800 design units; the runner's screen is 1920 x 1080.
  EXPECT_EQ(out.str(),
            "draw = texture Crosshair at (885, 472.5, 150, 135) depth 100\n"
            "draw = texture ScopeView at (0, 0, 1920, 1080) depth 100\n");
}

}  // namespace
}  // namespace game
