// The runner as a player or a bot uses it: a command line, a script, stdout, stderr and the exit code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli.h"

namespace {

namespace fs = std::filesystem;
using hunt::runner::runCommandLine;

const fs::path kData = fs::path(HUNT_TEST_DATA_DIR) / "runner";

struct RunResult {
  int exitCode;
  std::string out;
  std::string err;
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hunt-runner-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path prefs() const { return dir_ / "prefs.json"; }

  RunResult run(const std::string& script, std::vector<std::string> extra = {},
                const std::string& build = (kData / "good.build.json").string()) {
    std::vector<std::string> args = {"run", "--build", build, "--prefs", prefs().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("-");
    std::istringstream in(script);
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    int code = runCommandLine(args, in, out);
    return {code, out.str(), ::testing::internal::GetCapturedStderr()};
  }

  fs::path dir_;
};

TEST_F(RunnerTest, PrintsQueriesInScriptOrder) {
  RunResult r = run(
      "print scene\n"
      "print count Enemy      # the inactive deer does not count\n"
      "print label HUD/Time\n"
      "print position Deer\n"
      "print active HUD/Panel\n"
      "print active #Enemy\n"
      "print timescale\n"
      "set timescale 0.5\n"
      "print timescale\n"
      "print url\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "scene = First 0\n"
            "count Enemy = 2\n"
            "label HUD/Time = 2:05\n"
            "position Deer = (1, 2, 3)\n"
            "active HUD/Panel = False\n"
            "active #Enemy = True\n"
            "timescale = 1\n"
            "timescale = 0.5\n"
            "url = \n");
}

TEST_F(RunnerTest, StarNameIsTheFirstObjectOfThatNameActiveOrNot) {
  RunResult r = run(
      "print active *Panel          # a hidden panel is found, and is not active\n"
      "click HUD/Show\n"
      "print active *Panel\n"
      "print label *Time\n"
      "print position *Deer         # the first of two deer\n"
      "print active \"*Hidden Deer\"\n"
      "print active *Wolf\n"
      "print scene\n");
  EXPECT_EQ(r.exitCode, 1) << "no object named Wolf is a failed command";
  EXPECT_EQ(r.out,
            "active *Panel = False\n"
            "active *Panel = True\n"
            "label *Time = 2:05\n"
            "position *Deer = (1, 2, 3)\n"
            "active *Hidden Deer = False\n"
            "scene = First 0\n");
  EXPECT_NE(r.err.find("line 7: no object at *Wolf"), std::string::npos) << r.err;
}

TEST_F(RunnerTest, ClickRunsBindingsOnlyOfClickableButtons) {
  RunResult r = run(
      "click HUD/Locked\n"
      "print active HUD/Panel\n"
      "click HUD/Show\n"
      "print active HUD/Panel\n"
      "set field HUD/Locked Button.interactable true\n"
      "print field HUD/Locked Button.interactable\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "active HUD/Panel = False\n"
            "active HUD/Panel = True\n"
            "field HUD/Locked Button.interactable = True\n");
}

TEST_F(RunnerTest, DestroyLoadAndQuit) {
  RunResult r = run(
      "destroy Deer\n"
      "print count Enemy\n"
      "load Second\n"
      "print scene\n"
      "load 0\n"
      "frames 2\n"
      "quit\n"
      "print scene\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "count Enemy = 1\nscene = Second 1\n") << "nothing may run after quit";
}

TEST_F(RunnerTest, StartsAtTheSceneGiven) {
  EXPECT_EQ(run("print scene\n", {"--scene", "Second"}).out, "scene = Second 1\n");
  EXPECT_EQ(run("print scene\n", {"--scene", "1"}).out, "scene = Second 1\n");
}

TEST_F(RunnerTest, PreferencesPersistAcrossRuns) {
  ASSERT_EQ(run("set pref SoundOn True\nset pref-int L2 1\n").exitCode, 0);
  RunResult second = run("print pref SoundOn\nprint pref-int L2\nprint pref MusicOn\n");
  EXPECT_EQ(second.out, "pref SoundOn = True\npref-int L2 = 1\npref MusicOn = \n");
}

TEST_F(RunnerTest, GarbagePreferencesStartWithDefaultsAndAreKept) {
  const std::string garbage = "\x01\x02 not json {{{";
  std::ofstream(prefs(), std::ios::binary) << garbage;
  RunResult r = run("print pref SoundOn\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "pref SoundOn = \n");
  EXPECT_NE(r.err.find(prefs().string()), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one diagnostic, got: " << r.err;
  std::ifstream kept(prefs().string() + ".corrupt", std::ios::binary);
  std::string keptText((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(keptText, garbage);
}

TEST_F(RunnerTest, BadScriptsRunNothing) {
  struct Case {
    std::string script;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"fly away\n", "unknown command: fly"},
      {"frames two\n", "not a whole number"},
      {"frames -1\n", "not a whole number"},
      {"wait\n", "expected: wait SECONDS"},
      {"print field HUD/Time Nope.text\n", "no component type named Nope"},
      {"print field HUD/Time Label.colour\n", "Label has no field colour"},
      {"call HUD/Show Button.explode\n", "Button has no command explode"},
      {"print static Label\n", "is not TYPE.FIELD"},
      {"load Nowhere\n", "no scene named Nowhere"},
      {"load 7\n", "no scene with build index 7"},
      {"click @Nope\n", "no component type named Nope"},
      {"print active *\n", "an empty object name"},
      {"tap \"Fire1\n", "quote is not closed"},
      {"set pref-int L2 1.5\n", "not a 32-bit whole number"},
  };
  for (const Case& c : cases) {
    RunResult r = run("set pref Ran yes\n\n# a comment line\n" + c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.err.find(":4: "), std::string::npos) << "line number missing for " << c.script << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << " said: " << r.err;
    EXPECT_FALSE(fs::exists(prefs())) << "the good first line ran for " << c.script;
  }
}

TEST_F(RunnerTest, MissingObjectsAtRunTimeAreReportedAndTheRestRuns) {
  RunResult r = run("print label HUD/Nothing\nprint scene\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("line 1: no object at HUD/Nothing"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "scene = First 0\n");
}

TEST_F(RunnerTest, BrokenSceneFilesNameFileObjectAndField) {
  struct Case {
    std::string build;
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"wrong-type.build.json", {"wrong-type.json", "object HUD/Time", "field Label.text", "expected text"}},
      {"missing-ref.build.json",
       {"missing-ref.json", "object HUD/Pause", "field Button.onClick", "no object at path \"HUD/PausePanel\""}},
  };
  for (const Case& c : cases) {
    RunResult r = run("print scene\n", {}, (kData / c.build).string());
    EXPECT_EQ(r.exitCode, 3) << c.build;
    EXPECT_EQ(r.out, "") << c.build;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message, got: " << r.err;
    for (const std::string& part : c.says) EXPECT_NE(r.err.find(part), std::string::npos) << part << " in " << r.err;
  }
}

TEST_F(RunnerTest, BadCommandLinesAreRefused) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"run", "--fps", "0"}, {"run", "--fps", "abc"}, {"run", "--seed", "-1"}, {"run", "--frobnicate"},
           {"jump"}, {}}) {
    std::istringstream in;
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runCommandLine(args, in, out), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("usage"), std::string::npos);
  }
}

}  // namespace

namespace {

TEST_F(RunnerTest, PrintsEnabledFlagsRotationsAndClips) {
  RunResult r = run(
      "print enabled Sign Label\n"
      "print enabled Sign Button\n"
      "print rotation Sign/Arrow\n"
      "print clip Stone\n"
      "frames 1\n"
      "print clip Boar\n"
      "print enabled Stone Label\n",
      {}, (kData / "inspect.build.json").string());
  EXPECT_EQ(r.exitCode, 1) << "the Stone has no Label: a failure at run time";
  EXPECT_EQ(r.out,
            "enabled Sign Label = False\n"
            "enabled Sign Button = True\n"
            "rotation Sign/Arrow = (30, 90, 0)\n"
            "clip Stone = (none)\n"
            "clip Boar = Run\n");
  EXPECT_NE(r.err.find("Stone has no Label"), std::string::npos) << r.err;
}

TEST_F(RunnerTest, InspectQueriesAreCheckedBeforeTheFirstFrame) {
  for (const char* line : {"print enabled Sign Lable", "print enabled Sign", "print rotation", "print clip @Nothing"}) {
    RunResult r = run(std::string("frames 1\n") + line + "\n", {}, (kData / "inspect.build.json").string());
    EXPECT_EQ(r.exitCode, 2) << line;
    EXPECT_EQ(r.out, "") << line;
    EXPECT_NE(r.err.find(":2:"), std::string::npos) << "the line number, for " << line << ": " << r.err;
  }
}

}  // namespace
