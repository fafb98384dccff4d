// The classic build through the runner, as a player's script drives it: the shipped scripts, the
// pointer commands, the screen size, and pictures that are missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(HUNT_ASSETS_DIR) / "scripts";

using RunResult = hunt::testing::CliRun;

// Runs the game headless through the command line and keeps what it prints. gtest makes a new
// fixture for each test, so a test's first run finds no preference file, while further runs in the
// same test share the one in the scratch folder.
class ClassicBuildTest : public ::testing::Test {
 protected:
  // The "-" stands where a script file's path would, and the script's text goes to runCli as
  // input. Options in `extra` must come before it. `build` is either a build's name or the path of
  // a build file.
  RunResult run(const std::string& script, std::vector<std::string> extra = {}, const std::string& build = "classic") {
    std::vector<std::string> args = {"run", "--build", build, "--prefs", (dir_ / "prefs.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("-");
    return hunt::testing::runCli(args, script);
  }
  RunResult runFile(const fs::path& script) { return run(hunt::testing::readFile(script)); }

  hunt::testing::ScratchDir scratch_{"hunt-classic"};
  // Declared after scratch_ because members are initialised in that order and this one reads
  // scratch_'s path.
  const fs::path dir_ = scratch_.path();
};

TEST_F(ClassicBuildTest, TheShippedLevelOneScriptPlaysFromTheMenuIntoLevelTwo) {
  RunResult r = runFile(kScripts / "classic-level1.hunt");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "the classic build should run without a single diagnostic";
  // Each line is looked up by itself, so the list says what must appear and not in which order.
  for (const char* line :
       {"scene = MainManu 0", "scene = LevelSelection_D 1", "pref-int L2 = 0", "scene = WolfLevel1 2",
        "count wolf = 3", "count wolf = 0", "field GameMaster LevelCompeletedOrGameOver.Complt = True",
        "pref-int L2 = 1", "scene = WolfLevel2 3", "count wolf = 4", "timescale = 1"})
    EXPECT_TRUE(r.has(line)) << "the play-through never showed \"" << line << "\"\n" << r.out;
  // The wolf hunt starts with 20 rounds loaded and 200 in reserve, as its label shows in a later
  // test, so one reload of 20 leaves 180.
  EXPECT_TRUE(r.has("field Player/MainCamera/WeaponRoot/Weapon genericShooter.ammo = 180"))
      << "the rifle should have reloaded once from its reserve on the way\n" << r.out;
  // In design units this is a square of 140 at (405, 310). On 1920 x 1080 x grows by 1.5 and y by
  // 1.35, which gives 607.5, 418.5, 210 and 189.
  EXPECT_TRUE(r.has("draw = texture Lock at (607.5, 418.5, 210, 189) depth 0"))
      << "level 2 should show its lock on a fresh start\n" << r.out;
}

TEST_F(ClassicBuildTest, TheShippedLossScriptEndsUnderTheWolvesAndRestartsTheLevel) {
  RunResult r = runFile(kScripts / "classic-loss.hunt");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.has("field GameMaster LevelCompeletedOrGameOver.GameOver = True")) << r.out;
  EXPECT_TRUE(r.has("active #Player = False")) << "the bitten player should be gone\n" << r.out;
  EXPECT_TRUE(r.has("timescale = 0")) << "the game-over panel should hold the game\n" << r.out;
  // The search for the reloaded scene begins at the game-over line, since the same scene line is
  // printed when the level is first entered. If the game-over line is absent, the inner find gives
  // npos, the outer one does too, and the assertion fails.
  size_t restart = r.out.find("scene = WolfLevel1 2", r.out.find("GameOver = True"));
  ASSERT_NE(restart, std::string::npos) << "Restart did not reload level 1\n" << r.out;
  // Both values are sought after the restart, so a line printed during the first attempt cannot
  // satisfy them.
  EXPECT_NE(r.out.find("field GameMaster LevelCompeletedOrGameOver.GameOver = False", restart), std::string::npos);
  EXPECT_NE(r.out.find("field Player playercontroller.hitpoints = 100", restart), std::string::npos);
}

TEST_F(ClassicBuildTest, TheDesignSpaceStretchesEachAxisToTheScreen) {
  struct Case {
    const char* screen;
    const char* play;  // the Play button, 490, 280, 300 x 100 in design units
  };
  // The design space is 1280 x 800 and each axis has its own factor. 2560x1600 doubles both;
  // 1280x720 leaves x alone and takes y by 0.9 (280 becomes 252, 100 becomes 90); 1920x1080 takes
  // x by 1.5 and y by 1.35 (490 becomes 735, 280 becomes 378).
  for (const Case& c : {Case{"2560x1600", "(980, 560, 600, 200)"}, Case{"1280x720", "(490, 252, 300, 90)"},
                        Case{"1920x1080", "(735, 378, 450, 135)"}}) {
    SCOPED_TRACE(c.screen);
    RunResult r = run("frames 1\nprint draw\n", {"--screen", c.screen});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has(std::string("draw = button \"\" style ButtonPlay named Play at ") + c.play + " depth 0")) << r.out;
  }
}

TEST_F(ClassicBuildTest, AScreenSizeThatIsNotWidthByHeightIsRefused) {
  // In turn: no height, no width, a zero, a negative number, letters for numbers, and a third
  // number. Each must end with exit code 2 and a message that names the option.
  for (const char* bad : {"1920", "x1080", "0x600", "1920x-1", "axb", "1920x1080x2"}) {
    SCOPED_TRACE(bad);
    RunResult r = run("frames 1\n", {"--screen", bad});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--screen"), std::string::npos) << r.err;
  }
}

// The press and the release are separate commands with a frame between them, so that the held
// button is drawn and printed. The last click comes when the level selection is up, which draws no
// Play button: that command fails on purpose, after the earlier ones have printed their results.
TEST_F(ClassicBuildTest, PointerCommandsPressTheGuiButtonsTheyPointAt) {
  // Sound On sits at (585, 580.5, 330, 108) on 1920 x 1080.
  RunResult r = run(
      "frames 1\n"
      "pointer 700 600\n"
      "pointer press\n"
      "frames 1\n"
      "print draw\n"
      "pointer release\n"
      "frames 1\n"
      "print pref SoundOn\n"
      "click-at 10 10\n"
      "frames 2\n"
      "print scene\n"
      "click-label Play\n"
      "frames 3\n"
      "print scene\n"
      "click-label Play\n");
  EXPECT_EQ(r.exitCode, 1) << "a label that was not drawn is a failed command";
  EXPECT_TRUE(r.has("draw = button \"\" style ButtonSoundOnPressed named Sound On at (585, 580.5, 330, 108) depth 0"))
      << "a held button shows its pressed look\n" << r.out;
  EXPECT_TRUE(r.has("pref SoundOn = False")) << "press and release on Sound On should switch the sound off\n" << r.out;
  EXPECT_TRUE(r.has("scene = MainManu 0")) << "a click on the background should do nothing\n" << r.out;
  EXPECT_TRUE(r.has("scene = LevelSelection_D 1")) << r.out;
  EXPECT_NE(r.err.find("no GUI button \"Play\""), std::string::npos) << r.err;
}

TEST_F(ClassicBuildTest, PointerArgumentsAreCheckedBeforeAnythingRuns) {
  // Exit code 2 means the script was refused; a command that fails while the script runs gives 1,
  // as in the test above. The cases are a missing coordinate, an unknown word, a coordinate that
  // is no number, a missing label and a word too many.
  for (const char* bad : {"pointer 10\n", "pointer up\n", "click-at 1 two\n", "click-label\n", "pointer press now\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(run(bad).exitCode, 2);
  }
}

TEST_F(ClassicBuildTest, AMissingPictureIsDrawnAsAPlaceholderAndReportedOnce) {
  fs::create_directories(dir_ / "scenes");
  fs::create_directories(dir_ / "textures");
  // The file holds three letters and no image, so Sky counts as found here without its contents
  // being a readable picture.
  std::ofstream(dir_ / "textures" / "Sky.png") << "png";
  std::ofstream(dir_ / "test.build.json")
      << R"({"title": "t", "package": "p", "storeBase": "https://store.example", "scenes": [{"name": "M", "file": "scenes/m.json"}]})";
  std::ofstream(dir_ / "scenes" / "m.json") << R"({"objects": [{"name": "M", "components": [
      {"type": "MainManu", "fields": {"BackGroundTex": "Sky", "titleText": "../Sky", "BackGroundR": [0, 0, 1280, 800],
       "playStyle": {"normal": "NoSuchButton", "name": "Play"}}}, {"type": "AudioSource"}]}]})";
  // Several frames are run so that the missing pictures are drawn repeatedly; a single report for
  // each then shows that it is not repeated per frame.
  RunResult r = run("frames 3\nprint draw\n", {}, (dir_ / "test.build.json").string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("draw = texture Sky at (0, 0, 1920, 1080) depth 0")) << r.out;
  EXPECT_TRUE(r.has("draw = texture ../Sky (missing) at (0, 0, 0, 0) depth 0")) << "a name may not leave the folder\n"
                                                                               << r.out;
  EXPECT_TRUE(r.has("draw = button \"\" style NoSuchButton (missing) named Play at (0, 0, 0, 0) depth 0")) << r.out;
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = r.err.find(what); at != std::string::npos; at = r.err.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("texture \"NoSuchButton\" not found"), 1u) << r.err;
  EXPECT_EQ(count("texture \"../Sky\" not found"), 1u) << r.err;
  // The quote directly before Sky keeps this from matching the report about "../Sky".
  EXPECT_EQ(count("texture \"Sky\""), 0u) << r.err;
}

// The controls the help overlay lists, as a script plays them: Q switches to the shotgun and back,
// the right button held shows the scope picture (the weapon's camera off) and the wheel zooms it,
// and the label says which weapon is in hand with its rounds.
TEST_F(ClassicBuildTest, TheHelpOverlaysControlsWorkInTheWolfHunt) {
  const std::string weapon = "Player/MainCamera/WeaponRoot/";
  // The 40 and 60 frames give a weapon change or a move of the scope time to finish before
  // anything is printed. The wheel axis is set back to 0 after one frame because a script's axis
  // keeps its value, and the zoom would go on.
  RunResult r = run("load 2\nframes 40\nprint draw\nprint label KitHud\n"
                    "tap Q\nframes 40\nprint active " + weapon + "Weapon\nprint active " + weapon + "Shotgun\n"
                    "print label KitHud\ntap Q\nframes 40\nprint active " + weapon + "Weapon\nprint label KitHud\n"
                    "press Fire3\nframes 60\nprint draw\nprint enabled Player/MainCamera/WeaponCamera Camera\n"
                    "axis \"Mouse ScrollWheel\" 2\nframes 1\naxis \"Mouse ScrollWheel\" 0\nframes 1\n"
                    "print field " + weapon + "Weapon genericShooter.aimFOV\n"
                    "release Fire3\nframes 60\nprint enabled Player/MainCamera/WeaponCamera Camera\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The crosshair is 100 x 100 design units stretched to 150 x 135, and its middle is the
  // screen's: 885 + 75 = 960 and 472.5 + 67.5 = 540.
  EXPECT_TRUE(r.has("draw = texture Crosshair at (885, 472.5, 150, 135) depth 100")) << "no crosshair\n" << r.out;
  EXPECT_TRUE(r.has("label KitHud = Rifle   20 / 200")) << r.out;
  EXPECT_TRUE(r.has("active " + weapon + "Shotgun = True")) << "Q did not take up the shotgun\n" << r.out;
  EXPECT_TRUE(r.has("label KitHud = Shotgun   6 / 48")) << r.out;
  EXPECT_TRUE(r.has("active " + weapon + "Weapon = True")) << "Q did not switch back to the rifle\n" << r.out;
  EXPECT_TRUE(r.has("draw = texture ScopeView at (0, 0, 1920, 1080) depth 100")) << "no scope picture while aiming\n" << r.out;
  EXPECT_TRUE(r.has("enabled Player/MainCamera/WeaponCamera Camera = False")) << "the weapon stays in front of the scope";
  EXPECT_TRUE(r.has("enabled Player/MainCamera/WeaponCamera Camera = True")) << "the weapon did not come back";
  // 25 degrees, two notches of 15 % closer: 18.06.
  EXPECT_TRUE(r.has("field " + weapon + "Weapon genericShooter.aimFOV = 18.0625")) << "the wheel did not zoom\n" << r.out;
}

// Through the scope the view drifts as a breathing hand does; left Shift ("Breath") held steadies it.
TEST_F(ClassicBuildTest, HoldingTheBreathSteadiesTheScopedView) {
  // Gives the width in degrees of the range the camera's y angle covers in 120 samples taken two
  // frames apart, with the scope up in both cases.
  auto spread = [this](bool hold) {
    std::string script = "load 2\nframes 10\npress Fire3\nframes 60\n";
    // The 20 frames let the view settle, so that the drift from before the breath was held is not
    // sampled.
    if (hold) script += "press Breath\nframes 20\n";
    for (int i = 0; i < 120; ++i) script += "frames 2\nprint rotation Player/MainCamera\n";
    RunResult r = run(script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    // The limits start inverted so that the first sample sets both. If no line matched, the result
    // would be hugely negative and the check that the free view drifts would fail.
    float lo = 1e9f, hi = -1e9f;
    for (std::string line; std::getline(lines, line);) {
      float x = 0, y = 0, z = 0;
      if (std::sscanf(line.c_str(), "rotation Player/MainCamera = (%f, %f, %f)", &x, &y, &z) != 3) continue;
      // Angles just left of zero are printed near 360. Brought below zero, 359.8 and 0.2 become
      // -0.2 and 0.2, a spread of 0.4 instead of 359.6.
      if (y > 180) y -= 360;
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
    return hi - lo;
  };
  const float free = spread(false), held = spread(true);
  EXPECT_GT(free, 0.2f) << "the scoped view does not drift at all";
  // The bound is relative to the free drift: if that covers 0.5 degrees, the held view must stay
  // within 0.15.
  EXPECT_LT(held, free * 0.3f) << "holding the breath does not steady the view (" << held << " against " << free << ")";
}

}  // namespace
