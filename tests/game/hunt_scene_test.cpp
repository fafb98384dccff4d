// A hunt through the real game: the shipped build, scenes and animal templates, driven by a script
// through the runner as a player's bot would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode;
  std::vector<std::string> out;  // log lines and printed values, in order
  std::string err;

  // The value printed for `label` ("count Enemy"), or "(not printed)".
  std::string printed(const std::string& label, int occurrence = 0) const {
    for (const std::string& line : out)
      if (line.starts_with(label + " = ") && occurrence-- == 0) return line.substr(label.size() + 3);
    return "(not printed)";
  }
  int count(const std::string& line) const { return static_cast<int>(std::count(out.begin(), out.end(), line)); }
  // How often `line` came before the value printed for `label`.
  int countBefore(const std::string& line, const std::string& label) const {
    auto end = std::find_if(out.begin(), out.end(), [&](const std::string& l) { return l.starts_with(label + " = "); });
    return static_cast<int>(std::count(out.begin(), end, line));
  }
};

class HuntSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameMaster::LevelNo = 0;
    MenuManager::IsNextbtn = false;
    MenuManager::SceneSelection = 0;
    MenuManager::Hunt = false;
    dir_ = fs::temp_directory_path() / ("hunt-game-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    GameMaster::LevelNo = 0;
    MenuManager::IsNextbtn = false;
    MenuManager::SceneSelection = 0;
  }

  RunResult run(const std::string& script) {
    std::vector<std::string> args = {"run", "--build", "main", "--prefs", (dir_ / "prefs.json").string(), "-"};
    std::istringstream in(script);
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    int code = hunt::runner::runCommandLine(args, in, out);
    RunResult r{code, {}, ::testing::internal::GetCapturedStderr()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) r.out.push_back(line);
    return r;
  }

  fs::path dir_;
};

TEST_F(HuntSceneTest, LevelNineFromStartToTheMenu) {
  RunResult r = run(
      "set static GameMaster.LevelNo 9\n"
      "load PlayGame\n"
      "frames 1\n"
      "print count Enemy\n"
      "print field @MasterChild MasterChild.Levelstime\n"
      "print position #Player\n"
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
  double left = std::stod(r.printed("field @MasterChild MasterChild.Levelstime"));
  EXPECT_LT(left, 120);
  EXPECT_GT(left, 119.9) << "level 9 should start with 120 s";
  EXPECT_EQ(r.printed("position #Player"), "(1940, 1, 0)") << "the player is not at the Desert start";
  EXPECT_EQ(r.printed("label HUD/Stages"), "5");
  EXPECT_EQ(r.printed("count Enemy", 1), "0");
  EXPECT_EQ(r.printed("pref level10"), "unlocked") << "completing level 9 does not unlock level 10";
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
  EXPECT_EQ(r.printed("timescale"), "1");
  EXPECT_EQ(r.printed("active Qz-FPP"), "True") << "the touch controls did not come back after Resume";
  EXPECT_EQ(r.printed("active TolvMapSystem"), "True") << "the minimap did not come back after Resume";
  EXPECT_EQ(r.printed("field @MasterChild MasterChild.isPaused"), "False");
  EXPECT_EQ(r.count("Interstitial ad loaded."), 1);
}

}  // namespace
}  // namespace game
