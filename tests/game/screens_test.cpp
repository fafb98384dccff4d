// The screens a player meets, read from the frame view as the runner prints and clicks it: what was
// wrong with them once stays mended.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

class ScreensTest : public ::testing::Test {
 protected:
  hunt::testing::CliRun run(const std::string& script, const std::string& build = "main",
                            const std::string& screen = "1280x800") {
    return hunt::testing::runCli({"run", "--build", build, "--prefs", prefs_.string(), "--screen", screen, "-"}, script);
  }
  bool drawsFrom(const hunt::testing::CliRun& r, const std::string& path, const std::string& how = "") {
    return drawsFromAny(r.lines, path, how);
  }
  static bool drawsFromAny(const std::vector<std::string>& lines, const std::string& path, const std::string& how = "") {
    for (const std::string& line : lines)
      if (line.starts_with("draw = ") && line.find(" from " + path + how) != std::string::npos) return true;
    return false;
  }

  hunt::testing::ScratchDir scratch_{"hunt-screens"};
  const std::filesystem::path prefs_ = scratch_.path() / "prefs.json";
};

// Settings showed one sentence and no button: its buttons had no rectangle. Now each is drawn and
// clickable, and one leads back to the menu.
TEST_F(ScreensTest, SettingsShowsItsButtonsAndLeadsBackToTheMenu) {
  hunt::testing::CliRun r = run("load Settings\nframes 2\nprint draw\nprint audit settings\n"
                                "click *Button-menu\nframes 2\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* button : {"Button-play", "Button-music-on", "Button-sound-on", "Button-help", "Button-more",
                             "Button-quit", "Button-menu"})
    EXPECT_TRUE(drawsFrom(r, std::string("Canvas/Main-Menu/") + button, " clickable")) << button;
  EXPECT_FALSE(drawsFrom(r, "Canvas/Panel-Help")) << "the help panel, at scale 0, was drawn";
  EXPECT_EQ(r.printed("audit settings"), "ok");
  EXPECT_EQ(r.printed("scene"), "LoadingScreen 5") << r.err;
  EXPECT_EQ(r.err, "");
}

// The splash drew "HUNT" and "Loading..." over each other.
TEST_F(ScreensTest, TheSplashLabelsStandApart) {
  hunt::testing::CliRun r = run("frames 2\nprint audit splash timed\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("audit splash timed"), "ok");
}

// A trigger still held as the win panel appears, with the freed pointer over "Restart", threw the win
// away on its release. Only a fresh click presses a panel's button.
TEST_F(ScreensTest, APressMadeBeforeTheWinPanelNeverPressesItsButtons) {
  hunt::testing::CliRun r = run(
      "set static GameMaster.LevelNo 1\nload PlayGame\nframes 2\n"
      "pointer 640 425\npointer press\nframes 2\n"   // where Restart will be, held
      "destroy #Enemy\ndestroy #Enemy\ndestroy #Enemy\nframes 3\n"
      "pointer release\nframes 3\nprint active HUD/NextLevelPanel\nprint pref level2\n"
      "click-at 640 425\nframes 3\nprint active HUD/NextLevelPanel\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("active HUD/NextLevelPanel"), "True") << "the held press clicked Restart";
  EXPECT_EQ(r.printed("pref level2"), "unlocked");
  EXPECT_EQ(r.printed("active HUD/NextLevelPanel", 1), "False") << "a fresh click on Restart did nothing";
}

// While the hunt holds the pointer for looking, a click fires; the pause button answers its key.
TEST_F(ScreensTest, ThePauseButtonAnswersItsKeyWhileThePointerLooksAround) {
  hunt::testing::CliRun r = run("set static GameMaster.LevelNo 1\nload PlayGame\nframes 2\ntap P\nframes 2\n"
                                "print active HUD/Pause\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("active HUD/Pause"), "True");
}

// The HUD's whole picture is in the list: the engine UI, the minimap and the touch controls.
TEST_F(ScreensTest, PrintDrawListsTheHudTheMinimapAndTheTouchControls) {
  hunt::testing::CliRun r = run("set static GameMaster.LevelNo 1\nload PlayGame\nframes 2\nprint draw\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(drawsFrom(r, "HUD/PauseButton", " clickable"));
  EXPECT_TRUE(drawsFrom(r, "HUD/Time"));
  EXPECT_TRUE(drawsFrom(r, "TolvMapSystem"));
  // The touch controls: the stick's ring, made by no object.
  EXPECT_TRUE(r.has("draw = circle at (170, 630) radius 110 colour (1, 1, 1, 0.3529412) outline 3 depth 0")) << r.out;
}

// On a wide phone the pause button stretched into a bar and stood apart from its "Left:" caption: the
// screen stretched the design's x while the text grew with the height. Measured in the count's own
// text size, the top left corner of the HUD reads the same on a small phone, a laptop and a wide phone.
TEST_F(ScreensTest, TheHudsTopLeftCornerKeepsItsProportionsOnEveryScreen) {
  struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    float right() const { return x + width; }
  };
  auto corner = [&](const std::string& screen) {
    hunt::testing::CliRun r = run("set static GameMaster.LevelNo 1\nload PlayGame\nframes 2\nprint draw\n", "main", screen);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // "draw = KIND ... at (x, y, w, h) [size S] ... from PATH[ clickable]": the first line from PATH.
    auto drawn = [&](const std::string& path, float* size = nullptr) {
      const std::string from = " from " + path;
      for (const std::string& line : r.lines) {
        const bool fromPath = line.ends_with(from) || line.find(from + " ") != std::string::npos;
        if (!line.starts_with("draw = ") || !fromPath) continue;
        Box box;
        std::sscanf(line.c_str() + line.find(" at (") + 5, "%f, %f, %f, %f", &box.x, &box.y, &box.width, &box.height);
        if (size) std::sscanf(line.c_str() + line.find(" size ") + 6, "%f", size);
        return box;
      }
      ADD_FAILURE() << "nothing drawn from " << path << " at " << screen;
      return Box{};
    };
    float text = 0;
    const Box count = drawn("HUD/Stages", &text), caption = drawn("HUD/StagesCaption"), pause = drawn("HUD/PauseButton");
    EXPECT_GT(text, 0);
    if (text <= 0) text = 1;
    return std::vector<float>{pause.x / text, pause.y / text, pause.width / text, pause.height / text,
                              (caption.right() - pause.right()) / text, (count.x - caption.right()) / text};
  };
  const std::vector<float> laptop = corner("1280x800");
  for (const char* screen : {"800x480", "2400x1080"}) {
    SCOPED_TRACE(screen);
    const std::vector<float> there = corner(screen);
    for (size_t i = 0; i < laptop.size(); ++i)
      EXPECT_NEAR(there[i], laptop[i], 0.02f * std::max(1.0f, laptop[i])) << "measure " << i;
  }
}

// The minimap turns with the player. An aim between frames turns the player at once, but the picture
// read after it is still the one the last frame showed; the next frame shows the turn.
TEST_F(ScreensTest, AnAimBetweenFramesShowsInTheNextFrameNotInTheLast) {
  auto pictures = [&](const std::string& beforeRead) {
    hunt::testing::CliRun r = run("set static GameMaster.LevelNo 1\nload PlayGame\nframes 2\n" + beforeRead +
                                  "print draw\nprint scene\nframes 1\nprint draw\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto middle = std::find_if(r.lines.begin(), r.lines.end(), [](const std::string& l) { return l.starts_with("scene = "); });
    return std::pair(std::vector<std::string>(r.lines.begin(), middle),
                     std::vector<std::string>(middle + (middle != r.lines.end() ? 1 : 0), r.lines.end()));
  };
  const auto [still, stillNext] = pictures("");
  const auto [aimed, aimedNext] = pictures("aim #Enemy\n");
  ASSERT_TRUE(drawsFromAny(still, "TolvMapSystem"));
  EXPECT_EQ(aimed, still);
  EXPECT_NE(aimedNext, stillNext) << "the aim did not turn the minimap";
}

// The classic "LEVEL COMPLETED" floated over the hunt with no panel, its buttons over the raised rifle
// (the lower middle of the screen, from 460 design pixels down). Now it stands on the result panel,
// its buttons above the rifle.
TEST_F(ScreensTest, TheClassicCompletedScreenStandsOnItsPanelClearOfTheRifle) {
  hunt::testing::CliRun r = run("load WolfLevel1\nframes 2\ndestroy #wolf\ndestroy #wolf\ndestroy #wolf\nframes 3\n"
                                "print draw\n", "classic");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("draw = texture ResultPanel at (340, 40, 600, 400) depth 0")) << r.out;
  EXPECT_TRUE(r.has("draw = button \"\" style ButtonNextLevel named Next Level at (650, 320, 240, 90) depth 0")) << r.out;
  EXPECT_TRUE(r.has("draw = button \"\" style ButtonMainMenu named Main Menu at (390, 320, 240, 90) depth 0")) << r.out;
}

// Every screen and panel of both builds, at a laptop's, a small phone's and a wide phone's size:
// the shipped audit scripts find nothing. One case per build and size, each its own test.
class ScreenAuditTest : public ScreensTest,
                        public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(ScreenAuditTest, FindsNothing) {
  const std::string build = std::get<0>(GetParam()), screen = std::get<1>(GetParam());
  std::ifstream file(std::string(HUNT_ASSETS_DIR) + "/scripts/audit-" + build + ".hunt");
  std::stringstream script;
  script << file.rdbuf();
  hunt::testing::CliRun r = run(script.str(), build, screen);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int audits = 0;
  for (const std::string& line : r.lines) {
    if (!line.starts_with("audit ")) continue;
    ++audits;
    EXPECT_TRUE(line.ends_with(" = ok")) << line;
  }
  EXPECT_GE(audits, build == "main" ? 24 : 8);
  EXPECT_EQ(r.err.find("nothing ran"), std::string::npos) << "a click of the script was refused: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(BothBuildsAtThreeSizes, ScreenAuditTest,
                         ::testing::Combine(::testing::Values("main", "classic"),
                                            ::testing::Values("1280x800", "800x480", "2400x1080")),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                           for (char& c : name)
                             if (c == 'x') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace game
