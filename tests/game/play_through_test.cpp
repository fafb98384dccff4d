// Whole hunts played through the runner from the shipped scripts, as a player or a bot would: no
// cheats, only input, aiming and queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"
#include "tests/support/cli_run.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs hunt scripts through the command-line runner and searches the printed lines for the
// outcome. Shipped scripts go through run(), which keeps the exit code and error text in the
// fixture and returns the output lines; tests that need their own script write it to the scratch
// directory and call runCli themselves. The tests named for a player's own play first read their
// script and reject commands that would change the game directly. The preference file lasts as
// long as the fixture, so several runs in one test share it, as restarts of the game would.
class PlayThroughTest : public ::testing::Test {
 protected:
  static std::string scriptPath(const std::string& name) { return std::string(HUNT_ASSETS_DIR) + "/scripts/" + name; }

  // Runs a shipped script; returns stdout lines and sets exitCode.
  std::vector<std::string> run(const std::string& script, const std::vector<std::string>& extra = {}) {
    // Options come first and the script path last; extra options go in between.
    std::vector<std::string> args = {"run", "--build", "main", "--prefs", prefs_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(scriptPath(script));
    hunt::testing::CliRun r = hunt::testing::runCli(args);
    exitCode = r.exitCode;
    err = r.err;
    return r.lines;
  }
  // Compares whole lines, so "Complete" does not match a longer line that merely contains the
  // word, and "label HUD/ScopeHint = " matches only an empty label.
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Declared before prefs_, which is built from its path.
  hunt::testing::ScratchDir scratch_{"hunt-play"};
  const fs::path prefs_ = scratch_.path() / "prefs.json";
  // Starts at -1, so a check for 0 cannot pass before run() has stored a real exit code.
  int exitCode = -1;
  std::string err;
};

TEST_F(PlayThroughTest, LevelOneIsWonByShootingWithTheScopeUp) {
  std::ifstream file(scriptPath("hunt-level1.hunt"));
  for (std::string line; std::getline(file, line);) {
    // The command is the text before the first space. On a line without a space, find returns npos
    // and substr keeps the whole line.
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

// What the hunt gives back: a hint for a trigger pulled with the scope down, a hit marker over the
// scope picture and a flinch for a hit, a fall once the kill flag is up, the last ten seconds in red.
TEST_F(PlayThroughTest, AHitAFallAndTheLastTenSecondsShow) {
  fs::path script = scratch_.path() / "feedback.hunt";
  std::ofstream out(script);
  // The first trigger pull happens with the scope down and should bring up the hint. Fire3 then
  // raises the scope, and 60 frames later the hint should be empty and the clock still white. Only
  // then does the script aim at an enemy and shoot.
  out << "set pref SoundOn True\nset static GameMaster.LevelNo 1\nload PlayGame\nframes 2\n"
         "press Fire1\nframes 1\nrelease Fire1\nframes 1\nprint label HUD/ScopeHint\n"
         "tap Fire3\nframes 60\nprint label HUD/ScopeHint\nprint field HUD/Time Label.color\n"
         "aim #Enemy\npress Fire1\nframes 1\nrelease Fire1\n";
  // The marker shows for a limited time, so the overlay is sampled 12 times, two frames apart,
  // over the 24 frames after the shot. One sample with the marker is enough.
  for (int i = 0; i < 12; ++i) out << "frames 2\nprint draw\n";
  // Puts the clock at 9.5 seconds, just inside the last ten, instead of playing the level down to
  // there.
  out << "frames 60\n"
         "set field @MasterChild MasterChild.Levelstime 9.5\nframes 1\nprint field HUD/Time Label.color\n";
  // Closing writes out the buffered text; the runner opens the same file next and has to find the
  // whole script.
  out.close();
  hunt::testing::CliRun r =
      hunt::testing::runCli({"run", "--build", "main", "--prefs", prefs_.string(), script.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string>& lines = r.lines;
  EXPECT_TRUE(has(lines, "label HUD/ScopeHint = Raise the scope to shoot: right mouse button"))
      << "no hint for a trigger pulled with the scope down";
  EXPECT_TRUE(has(lines, "label HUD/ScopeHint = ")) << "the hint stays with the scope up";
  EXPECT_TRUE(has(lines, "field HUD/Time Label.color = (1, 1, 1, 1)"));
  // Only the start and the depth are compared, so the marker's place and size stay free. Its depth
  // of 50 is lower than the scope picture's 100, and the lower depth lies on top.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("draw = texture HitMarker") && l.ends_with("depth 50");
  })) << "no hit marker over the scope picture after a hit";
  EXPECT_TRUE(has(lines, "field HUD/Time Label.color = (1, 0.3, 0.22, 1)")) << "the last ten seconds are not marked";
}

TEST_F(PlayThroughTest, TheOverlayShowsTheCrosshairOrTheScopeScaledToTheScreen) {
  fs::path script = scratch_.path() / "draw.hunt";
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // the runner reads it.
  std::ofstream(script) << "set static GameMaster.LevelNo 1\nload PlayGame\nframes 1\nprint draw\n"
                           "tap Fire3\nframes 2\nprint draw\n";
  hunt::testing::CliRun r =
      hunt::testing::runCli({"run", "--build", "main", "--prefs", prefs_.string(), script.string()});
  ASSERT_EQ(r.exitCode, 0);
  // The scene draws in 1280 x 800 design units; the runner's screen is 1920 x 1080, wider: the crosshair
  // stays square and the scope's glass round, with the scope's body beside it below the HUD's bar.
  std::istringstream lines(r.out);
  // Gathers the texture lines of both prints into one string, so the comparison also checks their
  // number and order: first the crosshair, then the three parts of the scope.
  std::string textures;
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("draw = texture ")) textures += line + "\n";
  // The height scale is 1080 / 800 = 1.35. The crosshair is 135 on both sides and centred: 892.5 +
  // 67.5 = 960 and 472.5 + 67.5 = 540. The scope is 1280 x 1.35 = 1728 wide, which leaves (1920 -
  // 1728) / 2 = 96 for each side piece. These begin at 113.4 and are 966.6 high, so they end at
  // 1080.
  EXPECT_EQ(textures,
            "draw = texture Crosshair at (892.5, 472.5, 135, 135) depth 100\n"
            "draw = texture ScopeView at (96, 0, 1728, 1080) depth 100\n"
            "draw = texture ScopeSide at (0, 113.4, 96, 966.6) depth 100\n"
            "draw = texture ScopeSide at (1824, 113.4, 96, 966.6) depth 100\n");
}

using hunt::testing::printed;

// Reads a position as the runner prints it, "(x, y, z)". A number that cannot be read leaves its
// component at the value it had.
hunt::Vec3 vec3(const std::string& text) {
  hunt::Vec3 v;
  std::sscanf(text.c_str(), "(%f, %f, %f)", &v.x, &v.y, &v.z);
  return v;
}

TEST_F(PlayThroughTest, TheCampaignStartsAsAPlayerPlaysIt) {
  std::ifstream file(scriptPath("campaign-start.hunt"));
  for (std::string line; std::getline(file, line);) {
    std::string word = line.substr(0, line.find(' '));
    for (const char* cheat : {"set", "call", "destroy", "load"})
      EXPECT_NE(word, cheat) << "the campaign script is played by clicks and input only: " << line;
  }
  std::vector<std::string> out = run("campaign-start.hunt");
  ASSERT_EQ(exitCode, 0) << err;
  EXPECT_EQ(err, "") << "a player's way through the menu raises no diagnostic";
  struct Check {
    std::string label, value;
  };
  // A label printed several times is checked here by its first answer: LevelNo is expected to be
  // 1, though the script prints 1 and later 2. The later answers are gathered into lists below.
  const Check checks[] = {
      {"scene", "Splash 0"},
      {"active *LevelSelection", "True"},
      {"active *HuntingStart", "True"},
      {"active *Desert-Levels", "True"},
      {"field *JLevel1 Button.interactable", "True"},
      {"active *JLock1", "False"},
      {"active *LoadingPanel", "True"},
      {"static GameMaster.LevelNo", "1"},
      {"count Enemy", "0"},
      {"pref level2", "unlocked"},
      {"active HUD/NextLevelPanel", "True"},
      {"active *MainMenu", "False"},
      {"active *Buttons-scene", "False"},
      {"field *JLevel2 Button.interactable", "True"},
      {"active *JLock2", "False"},
      {"field *JLevel3 Button.interactable", "False"},
      {"active *JLock3", "True"},
  };
  for (const Check& c : checks) EXPECT_EQ(printed(out, c.label), c.value) << c.label;
  std::vector<std::string> scenes;
  for (const std::string& line : out)
    if (line.rfind("scene = ", 0) == 0) scenes.push_back(line.substr(8));
  // The full list fixes the route: splash, menu, first hunt, back to the menu, second hunt. A
  // scene loaded twice or skipped would fail it.
  EXPECT_EQ(scenes, (std::vector<std::string>{"Splash 0", "menu 1", "PlayGame 2", "menu 1", "PlayGame 2"}));
  std::vector<std::string> levels;
  for (const std::string& line : out)
    if (line.rfind("static GameMaster.LevelNo = ", 0) == 0) levels.push_back(line.substr(28));
  EXPECT_EQ(levels, (std::vector<std::string>{"1", "2"})) << "level 2 was not launched from its button";

  // The camera travelled to each region picked, first the Desert, then back to the Jungle.
  std::vector<hunt::Vec3> stops;
  for (const std::string& line : out)
    if (line.rfind("position Main Camera = ", 0) == 0) stops.push_back(vec3(line.substr(23)));
  // Must stop the test on failure, because the next lines index both entries.
  ASSERT_EQ(stops.size(), 2u);
  // The camera glides, so it may be up to 1.5 units short of its goal. The two goals lie 200 units
  // apart and cannot be confused.
  EXPECT_LT((stops[0] - hunt::Vec3{200, 12, -30}).length(), 1.5f) << "not at DesertPos";
  EXPECT_LT((stops[1] - hunt::Vec3{0, 12, -30}).length(), 1.5f) << "not at JunglePos";
}

// The switches as the menus leave them in the preference file, read back by the next run.
TEST_F(PlayThroughTest, MenuSwitchesLeaveThePreferenceFileAsTheyShouldAcrossRestarts) {
  // One run of the game: the scene it starts in, its script, and the whole preference file
  // expected afterwards.
  struct Step {
    std::string scene, script;
    nlohmann::json file;
  };
  // The order counts, since each run starts from the file the last one left. Run 1 switches sound
  // and music off. Run 2 turns sound back on, leaves MusicOn at False and adds level1. Run 3 turns
  // music on and sound off and must keep level1. In Settings a button bears the state it ends:
  // clicking Button-sound-on leaves SoundOn False.
  const Step steps[] = {
      {"Settings",
       "frames 1\nclick *Button-sound-on\nclick *Button-music-on\n"
       "print field WidgetMenu AudioSource.mute\n",
       {{"SoundOn", "False"}, {"MusicOn", "False"}}},
      {"menu",  // Sound flips the switch; the music buttons only turn the volume
       "frames 1\nclick *Sound\nclick *SoundON\n"
       "print field MenuManager AudioSource.volume\n",
       {{"SoundOn", "True"}, {"MusicOn", "False"}, {"level1", "unlocked"}}},
      {"Settings",
       "frames 1\nprint field WidgetMenu AudioSource.mute\nclick *Button-music-off\n"
       "print field WidgetMenu AudioSource.mute\nclick *Button-sound-on\n",
       {{"SoundOn", "False"}, {"MusicOn", "True"}, {"level1", "unlocked"}}},
  };
  // Entry i belongs to steps[i], so both lists need the same length and order.
  const std::vector<std::vector<std::string>> prints = {
      {"field WidgetMenu AudioSource.mute = True"},
      {"field MenuManager AudioSource.volume = 0"},
      {"field WidgetMenu AudioSource.mute = False"}};
  fs::path script = scratch_.path() / "switches.hunt";
  for (size_t i = 0; i < std::size(steps); ++i) {
    // Overwrites the previous run's script, and closes it at the end of the statement, before the
    // runner opens it.
    std::ofstream(script) << steps[i].script;
    std::vector<std::string> args = {"run",   "--build", "main", "--prefs", prefs_.string(),
                                     "--scene", steps[i].scene, script.string()};
    hunt::testing::CliRun r = hunt::testing::runCli(args);
    ASSERT_EQ(r.exitCode, 0) << "run " << i + 1;
    for (const std::string& line : prints[i]) EXPECT_NE(r.out.find(line), std::string::npos) << line << " in " << r.out;
    std::ifstream saved(prefs_);
    // With false as the last argument a parse error throws nothing but gives a discarded value,
    // which equals no expected object, so a broken file fails the comparison below.
    nlohmann::json file = nlohmann::json::parse(saved, nullptr, false);
    EXPECT_EQ(file, steps[i].file) << "after run " << i + 1 << " of " << steps[i].scene;
  }
}

}  // namespace
}  // namespace game
