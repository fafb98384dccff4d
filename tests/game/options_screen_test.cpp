// The options screen, played through its buttons: opened over the main menu and over the hunt's
// pause panel, it changes the player's settings live and in their file, and Back shows again what
// it covered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class OptionsScreenTest : public ::testing::Test {
 protected:
  hunt::testing::CliRun run(const std::string& script) {
    return hunt::testing::runCli({"run", "--build", "main", "--prefs", (dir_ / "prefs.json").string(), "--settings",
                                  settings_.string(), "-"},
                                 script);
  }
  hunt::testing::ScratchDir scratch_{"hunt-options"};
  const fs::path dir_ = scratch_.path();
  const fs::path settings_ = dir_ / "settings.json";
};

TEST_F(OptionsScreenTest, FromTheMainMenuItChangesTheSettingsLiveAndBackShowsTheMenu) {
  hunt::testing::CliRun r = run(
      "wait 6.1\n"
      "click *Options\n"
      "frames 1\n"
      "print active Canvas/MainMenu\n"
      "print label OptionsPanel/Master/Value\n"
      "click OptionsPanel/Master/Less\n"
      "click OptionsPanel/Master/Less\n"
      "click OptionsPanel/Sensitivity/More\n"
      "click OptionsPanel/InvertY/More\n"
      "click OptionsPanel/TouchControls/More\n"
      "click OptionsPanel/TouchControls/More\n"
      "frames 1\n"
      "print label OptionsPanel/Master/Value\n"
      "print label OptionsPanel/TouchControls/Value\n"
      "print setting masterVolume\n"
      "print setting lookSensitivity\n"
      "print setting invertY\n"
      "click OptionsPanel/Back\n"
      "print active OptionsPanel\n"
      "print active Canvas/MainMenu\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("active Canvas/MainMenu"), "False");
  EXPECT_EQ(r.printed("label OptionsPanel/Master/Value"), "100%");
  EXPECT_EQ(r.printed("label OptionsPanel/Master/Value", 1), "80%");
  EXPECT_EQ(r.printed("label OptionsPanel/TouchControls/Value"), "Hidden");
  EXPECT_EQ(r.printed("setting masterVolume"), "80");
  EXPECT_EQ(r.printed("setting lookSensitivity"), "110");
  EXPECT_EQ(r.printed("setting invertY"), "on");
  EXPECT_EQ(r.printed("active OptionsPanel"), "False");
  EXPECT_EQ(r.printed("active Canvas/MainMenu", 1), "True");
  std::string file = hunt::testing::readFile(settings_);
  std::erase(file, ' ');
  EXPECT_NE(file.find("\"masterVolume\":\"80\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"touchControls\":\"hidden\""), std::string::npos) << file;
}

TEST_F(OptionsScreenTest, FromThePausePanelTheHuntStaysPausedAndBackReturnsToThePanel) {
  hunt::testing::CliRun r = run(
      "set static GameMaster.LevelNo 1\n"
      "load PlayGame\n"
      "frames 2\n"
      "click HUD/PauseButton\n"
      "frames 1\n"
      "print label HUD/Time\n"
      "click HUD/Pause/Options\n"
      "frames 1\n"
      "print active HUD/Pause\n"
      "click OptionsPanel/Effects/Less\n"
      "wait 2\n"
      "print label HUD/Time\n"
      "print setting effectsVolume\n"
      "click OptionsPanel/Back\n"
      "print active HUD/Pause\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("active HUD/Pause"), "False");
  EXPECT_EQ(r.printed("label HUD/Time", 1), r.printed("label HUD/Time")) << "the countdown stands while the options show";
  EXPECT_EQ(r.printed("setting effectsVolume"), "90");
  EXPECT_EQ(r.printed("active HUD/Pause", 1), "True");
}

}  // namespace
