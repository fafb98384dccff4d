// The command line as a player types it: help on every subcommand, the version, both forms of an
// option's value, and the messages and exit codes that scripts and the bot's callers rely on.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/cli_run.h"

namespace {

namespace fs = std::filesystem;
using hunt::testing::runCli;

// Each test hands runCli an argument list that begins at the subcommand, in one test also a script
// as standard input, and checks the exit code, output and error text that come back in a CliRun.
// Help, the version and a finished script exit 0 here, and a refused command line exits 2 with its
// reason on the error stream. Larger tests loop over a table of rows, so a new case is usually one
// more row.
const fs::path kData = fs::path(HUNT_TEST_DATA_DIR) / "runner";

// The last row puts -h after a valid option and its value, so help has to win in the middle of a
// command line too.
TEST(CliTest, EverySubcommandAnswersHelpWithItsUsageAndOptions) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> shows;
  };
  for (const Case& c : std::vector<Case>{
           {{"--help"}, {"usage: hunt COMMAND", "run", "play", "bot", "--version"}},
           {{"run", "--help"}, {"usage: hunt run [--build main|classic|FILE]", "--scene NAME|INDEX", "[SCRIPT|-]"}},
           {{"play", "--help"}, {"usage: hunt play", "--fullscreen", "--vsync on|off", "[SCRIPT|-]"}},
           {{"bot", "--help"}, {"usage: hunt bot", "--levels A-B", "--turn-rate DEG_PER_S"}},
           {{"bot", "--levels", "2-3", "-h"}, {"usage: hunt bot"}}}) {
    // A row needs at least one argument, because args[0] and back() are undefined on an empty
    // vector.
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    hunt::testing::CliRun r = runCli(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const std::string& text : c.shows) EXPECT_NE(r.out.find(text), std::string::npos) << text << " in\n" << r.out;
  }
}

TEST(CliTest, VersionIsOneLine) {
  hunt::testing::CliRun r = runCli({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  // Fatal on purpose: the checks below index lines[0], which does not exist when nothing was
  // printed.
  ASSERT_EQ(r.lines.size(), 1u) << r.out;
  EXPECT_TRUE(r.lines[0].starts_with("hunt ")) << r.out;
  EXPECT_NE(r.lines[0].find_first_of("0123456789"), std::string::npos) << r.out;
}

TEST(CliTest, NoCommandListsTheUsageOfEverySubcommandPlayIncluded) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{}, {"jump"}, {"--frobnicate"}}) {
    hunt::testing::CliRun r = runCli(args);
    EXPECT_EQ(r.exitCode, 2);
    // The list includes play although this executable refuses to run it, as the last test shows.
    for (const char* usage : {"usage: hunt run ", "usage: hunt play ", "usage: hunt bot "})
      EXPECT_NE(r.err.find(usage), std::string::npos) << usage << " in\n" << r.err;
  }
  EXPECT_NE(runCli({}).err.find("hunt: no command given\n"), std::string::npos);
  EXPECT_NE(runCli({"jump"}).err.find("hunt: unknown command jump\n"), std::string::npos);
}

// Both rows must print the same scene name and index. The closing "-" makes the run take its
// script from the text given to runCli.
TEST(CliTest, AValueMayFollowItsOptionOrItsEqualsSign) {
  const std::string build = (kData / "good.build.json").string();
  const std::string prefs = (fs::temp_directory_path() / "hunt-cli-test-prefs.json").string();
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"run", "--build", build, "--scene", "Second", "--prefs", prefs, "-"},
           {"run", "--build=" + build, "--scene=Second", "--prefs=" + prefs, "-"}}) {
    hunt::testing::CliRun r = runCli(args, "print scene\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "scene = Second 1\n");
  }
  // Removing a file that does not exist is no error, so this holds whether or not a run wrote
  // preferences.
  fs::remove(prefs);
}

// The message must fill its line from "hunt: " to the line break, so a changed ending fails as
// well. Args[0] has to be the subcommand, since the expected usage line is built from it: bot with
// --levels 5-2 breaks A <= B and must also show "hunt: usage: hunt bot ".
TEST(CliTest, BadCommandLinesKeepTheirMessagesAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{"run", "--fps", "0"}, "--fps needs a positive number"},
           {{"run", "--fps=abc"}, "--fps needs a positive number"},
           {{"run", "--fps"}, "--fps needs a value"},
           {{"run", "--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
           {{"run", "--screen", "12"}, "--screen needs WIDTHxHEIGHT in pixels, for example 1920x1080"},
           {{"run", "--frobnicate"}, "unknown option --frobnicate"},
           {{"run", "a.hunt", "b.hunt"}, "more than one script given"},
           {{"play", "--size", "10x10"}, "--size needs WIDTHxHEIGHT, for example 1280x800"},
           {{"play", "--vsync", "maybe"}, "--vsync needs on or off"},
           {{"bot", "--levels", "5-2"}, "--levels needs A-B with 1 <= A <= B <= 24"},
           {{"bot", "--fps", "0"}, "--fps has a bad value: 0"},
           {{"bot", "--levels"}, "--levels needs a value"},
           {{"bot", "extra"}, "unexpected argument extra"},
           {{"bot", "--wobble", "1"}, "unknown option --wobble"}}) {
    SCOPED_TRACE(c.message);
    hunt::testing::CliRun r = runCli(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("hunt: " + c.message + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("hunt: usage: hunt " + c.args[0] + " "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// The size is a valid one, so exit 2 comes from the absent window and not from the option check
// that turns down 10x10 above.
TEST(CliTest, PlayWithoutTheWindowInTheExecutableSaysSo) {
  hunt::testing::CliRun r = runCli({"play", "--size", "800x600"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("not part of this build"), std::string::npos) << r.err;
}

}  // namespace
