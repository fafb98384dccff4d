// The player's settings in the window: the window opens as they say (the command line overriding
// them for one run), follows a resize, F11 toggles fullscreen and keeps the choice, and losing
// focus pauses the hunt unless the player turned that off.

#include <gtest/gtest.h>

#include <array>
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

TEST(WindowSettings, LosingFocusPausesTheHuntUnlessThePlayerTurnedItOff) {
  const std::string script = R"(set static GameMaster.LevelNo 1
load PlayGame
wait 0.5
window focus lost
frames 3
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
  std::regex position(R"(position (\S+) = \(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\))");
  std::vector<std::array<double, 3>> p;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), position); it != std::sregex_iterator(); ++it)
    p.push_back({std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  ASSERT_EQ(p.size(), 4u) << run.out;
  EXPECT_GT(p[2][2] - p[0][2], 2.0) << "the left stick pushed forward did not walk the player";
  EXPECT_GT(p[3][0] - (p[1][0] + (p[2][0] - p[0][0])), 0.02) << "the right stick did not turn the view right";
  EXPECT_NE(run.out.find("GunBehaviour.Zooming = True"), std::string::npos) << "the left trigger did not raise the scope";
  std::vector<std::string> pause;
  for (size_t at = run.out.find("active HUD/Pause = "); at != std::string::npos; at = run.out.find("active HUD/Pause = ", at + 1))
    pause.push_back(run.out.substr(at + 19, run.out.find('\n', at) - at - 19));
  EXPECT_EQ(pause, (std::vector<std::string>{"True", "False", "True"}))
      << "Start pauses, A on the focused Resume resumes, and a pad plugged in again pauses:\n" << run.out;
  // The focus ring is drawn in gold around the first button of the pause panel (Resume, at the
  // design rectangle 490, 156, 300, 64 of a 1280 x 800 window).
  Image focus = run.shot("focus.png");
  EXPECT_GT(focus.count(480, 128, 320, 24, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; }), 100)
      << "no focus ring over the Resume button";
}

}  // namespace
