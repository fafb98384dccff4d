// The player's settings in the window: the window opens as they say (the command line overriding
// them for one run), follows a resize, F11 toggles fullscreen and keeps the choice, a key is rebound
// on the options screen, and losing focus pauses the hunt unless the player turned that off.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <vector>

#include "window_play.h"

namespace {

using namespace hunt_window_test;
namespace fs = std::filesystem;

// A settings file of the player's, beside the run's own folder.
fs::path settingsFile(const std::string& name, const std::string& json) {
  fs::path file = fs::temp_directory_path() / ("hunt-window-settings-" + name + "-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << json;
  return file;
}

TEST(WindowSettings, TheWindowOpensAsTheSettingsSayFollowsAResizeAndF11KeepsFullscreen) {
  fs::path settings = settingsFile("size", R"({"windowWidth": "800", "windowHeight": "600"})");
  PLAY_OR_SKIP(run, "settings-size", R"(wait 6.2
screenshot start.png
window size 1000 640
frames 3
screenshot resized.png
key down F11
frames 1
key up F11
frames 3
print setting fullscreen
screenshot full.png
key down F11
frames 1
key up F11
frames 3
print setting fullscreen
)", "", "--settings " + settings.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Image start = run.shot("start.png"), resized = run.shot("resized.png"), full = run.shot("full.png");
  EXPECT_EQ(start.width, 800);
  EXPECT_EQ(start.height, 600);
  EXPECT_EQ(resized.width, 1000);
  EXPECT_EQ(resized.height, 640);
  EXPECT_EQ(full.width, 1920) << "F11 did not fill the screen";
  // The menu's PLAY button, laid out in the design space, sits in the middle of every size.
  for (const Image* shot : {&start, &resized, &full}) {
    Rgb middle = shot->at(shot->width / 2, static_cast<int>(shot->height * 378.0 / 800));
    EXPECT_TRUE(middle.r > middle.b + 30) << "no PLAY button in the middle at " << shot->width << "x" << shot->height;
  }
  EXPECT_NE(run.out.find("setting fullscreen = on\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("setting fullscreen = off\n"), std::string::npos) << run.out;
  std::string saved = readFile(settings);
  std::erase(saved, ' ');
  EXPECT_NE(saved.find("\"windowWidth\":\"1000\""), std::string::npos) << "the resized window was not remembered:\n" << saved;

  // The command line decides for one run and changes nothing in the file.
  PLAY_OR_SKIP(once, "settings-override", "frames 3\nscreenshot once.png\n", "640x400", "--settings " + settings.string());
  ASSERT_EQ(once.exitCode, 0) << once.err;
  EXPECT_EQ(once.shot("once.png").width, 640);
  std::string after = readFile(settings);
  std::erase(after, ' ');
  EXPECT_NE(after.find("\"windowWidth\":\"1000\""), std::string::npos);
  fs::remove(settings);
}

// The options screen's key rows through SDL's own events: a click on Jump's Set button, then J,
// binds J (saved to the settings file), and J jumps in the hunt that follows.
TEST(WindowSettings, AKeyReboundOnTheOptionsScreenIsSavedAndPlaysAtOnce) {
  fs::path settings = settingsFile("keys", "{}");
  PLAY_OR_SKIP(run, "settings-keys", R"(wait 6.2
click *Options
frames 2
click-at 1171 400
frames 2
print label OptionsPanel/Jump/Value
key down J
frames 1
key up J
frames 2
print label OptionsPanel/Jump/Value
screenshot keys.png
click OptionsPanel/Back
frames 1
set static GameMaster.LevelNo 1
load PlayGame
wait 1
print position #Player
key down J
frames 6
key up J
print position #Player
)", "", "--settings " + settings.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(printedValues(run.out, "label OptionsPanel/Jump/Value"), (std::vector<std::string>{"Press a key", "J"}))
      << run.out;
  std::string saved = readFile(settings);
  std::erase(saved, ' ');
  EXPECT_NE(saved.find("\"key.Jump\":\"J\""), std::string::npos) << saved;
  std::vector<std::string> heights;
  std::regex position(R"(position #Player = \([^,]+, ([-0-9.e]+),)");
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), position); it != std::sregex_iterator(); ++it)
    heights.push_back((*it)[1]);
  ASSERT_EQ(heights.size(), 2u) << run.out;
  EXPECT_GT(std::stod(heights[1]), std::stod(heights[0]) + 0.05) << "J did not jump";
  // The key column stands beside the settings, inside the panel.
  Image keys = run.shot("keys.png");
  EXPECT_GT(keys.count(950, 378, 170, 44, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 20)
      << "no key name in Jump's row";
  fs::remove(settings);
}

// The hunt reads the held Escape at a physics step, and a few fast frames of the window may hold none:
// the focus stays lost for a stretch of game time, as it does when a player switches away.
TEST(WindowSettings, LosingFocusPausesTheHuntUnlessThePlayerTurnedItOff) {
  const std::string script = R"(set static GameMaster.LevelNo 1
load PlayGame
wait 0.5
window focus lost
wait 0.3
print active HUD/Escape
window focus gained
frames 2
)";
  PLAY_OR_SKIP(paused, "focus", script);
  ASSERT_EQ(paused.exitCode, 0) << paused.err;
  EXPECT_NE(paused.out.find("active HUD/Escape = True"), std::string::npos) << paused.out;

  fs::path off = settingsFile("focus", R"({"pauseOnFocusLoss": "off"})");
  PLAY_OR_SKIP(kept, "focus-off", script, "1280x800", "--settings " + off.string());
  ASSERT_EQ(kept.exitCode, 0) << kept.err;
  EXPECT_NE(kept.out.find("active HUD/Escape = False"), std::string::npos) << kept.out;
  fs::remove(off);
}

// SDL's virtual gamepad, plugged in while the game runs: the left stick walks, the right stick
// turns, the left trigger raises the scope, Start pauses; in the pause panel the pad focuses a
// button (drawn with a ring) and A presses it; unplugged and plugged in again it still works.
TEST(WindowGamepad, SticksTriggersStartAndTheMenuFocusWorkAndAPadPlugsInAgain) {
  PLAY_OR_SKIP(run, "gamepad", R"(set static GameMaster.LevelNo 1
load PlayGame
pad attach
wait 0.3
print position #Player
print position Player/MainCamera/BulletSpawn
pad axis lefty -1
wait 1
pad axis lefty 0
frames 2
print position #Player
pad axis rightx 1
wait 0.3
pad axis rightx 0
frames 2
print position Player/MainCamera/BulletSpawn
pad axis lefttrigger 1
frames 2
pad axis lefttrigger 0
wait 1.5
print field Player/MainCamera GunBehaviour.Zooming
pad button start down
frames 1
pad button start up
frames 3
print active HUD/Pause
pad button dpdown down
frames 1
pad button dpdown up
frames 2
screenshot focus.png
pad button a down
frames 1
pad button a up
frames 3
print active HUD/Pause
pad detach
frames 2
pad attach
frames 2
pad button start down
frames 1
pad button start up
frames 3
print active HUD/Pause
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  WalkAndTurn moved = WalkAndTurn::of(run.out);
  ASSERT_TRUE(moved.complete()) << run.out;
  EXPECT_GT(moved.forward(), 2.0) << "the left stick pushed forward did not walk the player";
  EXPECT_GT(moved.turnedRight(), 0.02) << "the right stick did not turn the view right";
  EXPECT_NE(run.out.find("GunBehaviour.Zooming = True"), std::string::npos) << "the left trigger did not raise the scope";
  EXPECT_EQ(printedValues(run.out, "active HUD/Pause"), (std::vector<std::string>{"True", "False", "True"}))
      << "Start pauses, A on the focused Resume resumes, and a pad plugged in again pauses:\n" << run.out;
  // The focus ring is drawn in gold around the first button of the pause panel (Resume, at the
  // design rectangle 490, 176, 300, 64 of a 1280 x 800 window).
  Image focus = run.shot("focus.png");
  EXPECT_GT(focus.count(480, 163, 320, 24, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; }), 100)
      << "no focus ring over the Resume button";
}

}  // namespace
