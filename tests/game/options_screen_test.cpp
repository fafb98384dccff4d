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

// Plays the options screen by feeding a script of clicks, frame steps and print queries to the
// command-line runner, then reading the answers, the exit code and the settings file. Preferences
// and settings live in a scratch directory that belongs to the fixture, so a test starts without
// the files of another. A script runs from top to bottom, so a print shows the state left by the
// clicks and frames above it. Where a script prints the same label more than once, the second
// argument of printed picks the answer, counted from 0.
class OptionsScreenTest : public ::testing::Test {
 protected:
  hunt::testing::CliRun run(const std::string& script) {
    return hunt::testing::runCli({"run", "--build", "main", "--prefs", (dir_ / "prefs.json").string(), "--settings",
                                  settings_.string(), "-"},
                                 script);
  }
  // The order of these three members matters: C++ initialises members as they are declared, and
  // each path is built from the one above it.
  hunt::testing::ScratchDir scratch_{"hunt-options"};
  const fs::path dir_ = scratch_.path();
  const fs::path settings_ = dir_ / "settings.json";
};

TEST_F(OptionsScreenTest, FromTheMainMenuItChangesTheSettingsLiveAndBackShowsTheMenu) {
  // Master is printed before and after two Less clicks, which take it from 100% to 80%. One More
  // click brings the sensitivity to 110, and two More clicks bring the touch controls to Hidden.
  // The frame after the clicks comes before the labels are read again.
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
  // The first answer was printed with the options open, so the menu is hidden; the second, index
  // 1, follows the click on Back.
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
  // Dropping the spaces lets the search match however the JSON is spaced after its colons. The
  // numbers are stored as quoted strings, hence the quotes around 80.
  std::erase(file, ' ');
  EXPECT_NE(file.find("\"masterVolume\":\"80\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"touchControls\":\"hidden\""), std::string::npos) << file;
}

// A key row waits for the key the front end passes on (`typed`, as the window does while the screen
// asks for one); a key another input had swaps with the row's old one; Set again lets the row be.
TEST_F(OptionsScreenTest, AKeyRowBindsTheNextKeySwapsAClashAndIsRecordedAndReplayed) {
  const fs::path replay = dir_ / "bind.hunt";
  // Calls runCli directly because run() has no place for the extra --record option.
  hunt::testing::CliRun r = hunt::testing::runCli(
      {"run", "--build", "main", "--prefs", (dir_ / "prefs.json").string(), "--settings", settings_.string(),
       "--record", replay.string(), "-"},
      "wait 6.1\n"
      "click *Options\n"
      "frames 1\n"
      "print label OptionsPanel/Jump/Value\n"
      "click OptionsPanel/Jump/Set\n"
      "frames 1\n"
      "print label OptionsPanel/Jump/Value\n"
      "typed W\n"
      "frames 2\n"
      "print label OptionsPanel/Jump/Value\n"
      "print label OptionsPanel/Forward/Value\n"
      "click OptionsPanel/Run/Set\n"
      "frames 1\n"
      "click OptionsPanel/Run/Set\n"
      "frames 1\n"
      "typed K\n"
      "frames 2\n"
      "print label OptionsPanel/Run/Value\n"
      "click OptionsPanel/KeepLastSession/More\n"
      "frames 1\n"
      "print label OptionsPanel/KeepLastSession/Value\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("label OptionsPanel/Jump/Value"), "Space");
  EXPECT_EQ(r.printed("label OptionsPanel/Jump/Value", 1), "Press a key");
  EXPECT_EQ(r.printed("label OptionsPanel/Jump/Value", 2), "W");
  EXPECT_EQ(r.printed("label OptionsPanel/Forward/Value"), "Space") << "W walked forward: it takes Jump's old key";
  // The first Set starts waiting for a key and the second ends the wait, so the K typed afterwards
  // finds no row waiting and Run keeps Left Ctrl.
  EXPECT_EQ(r.printed("label OptionsPanel/Run/Value"), "Left Ctrl") << "Set twice waits for no key";
  EXPECT_EQ(r.printed("label OptionsPanel/KeepLastSession/Value"), "On");
  std::string file = hunt::testing::readFile(settings_);
  std::erase(file, ' ');
  // Both halves of the swap must reach the file: Jump took W, and the Forward row, saved under
  // Vertical+, took Space.
  for (const char* saved : {"\"key.Jump\":\"W\"", "\"key.Vertical+\":\"Space\"", "\"keepLastSession\":\"on\""})
    EXPECT_NE(file.find(saved), std::string::npos) << saved << " in " << file;
  EXPECT_EQ(file.find("key.Fire2"), std::string::npos) << file;

  // The recording keeps the typed key, and replays to the same digests from the settings it began with.
  std::string recorded = hunt::testing::readFile(replay);
  // The line breaks on both sides make this match a whole line of the recording, not part of a
  // longer one.
  EXPECT_NE(recorded.find("\ntyped W\n"), std::string::npos);
  // The replay gets no --settings and a preference file of its own, so the bindings that the first
  // run saved are not handed to it.
  hunt::testing::CliRun again = hunt::testing::runCli({"run", "--prefs", (dir_ / "replayed.json").string(), replay.string()}, "");
  EXPECT_EQ(again.exitCode, 0) << again.err;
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
  // Compares the two answers with each other, so no start time has to be known. Two seconds pass
  // between them, which would show in a running countdown.
  EXPECT_EQ(r.printed("label HUD/Time", 1), r.printed("label HUD/Time")) << "the countdown stands while the options show";
  EXPECT_EQ(r.printed("setting effectsVolume"), "90");
  EXPECT_EQ(r.printed("active HUD/Pause", 1), "True");
}

}  // namespace
