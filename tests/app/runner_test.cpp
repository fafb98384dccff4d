// The runner as a player or a bot uses it: a command line, a script, stdout, stderr and the exit code.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// HUNT_TEST_DATA_DIR has to be defined by the build as a string literal; the fixture builds and
// scenes under it are shared by the tests and only read.
const fs::path kData = fs::path(HUNT_TEST_DATA_DIR) / "runner";

using RunResult = hunt::testing::CliRun;

// Each test gets a new fixture, and so its own preference file, while several run() calls inside
// one test share it. The exit codes mean the same throughout: 0 when everything worked, 1 when a
// command failed while the game ran, 2 when the script or command line was refused beforehand, 3
// when the build or a scene could not be loaded.
class RunnerTest : public ::testing::Test {
 protected:
  fs::path prefs() const { return dir_ / "prefs.json"; }

  // The default build is worked out anew at each call. To name another build, a test has to pass
  // `extra` too, if only as {}.
  RunResult run(const std::string& script, std::vector<std::string> extra = {},
                const std::string& build = (kData / "good.build.json").string()) {
    std::vector<std::string> args = {"run", "--build", build, "--prefs", prefs().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The script argument goes last, after any option and its value from `extra`. With "-" the
    // script is the text handed to runCli, and diagnostics then call it "-", as in "-:2:".
    args.push_back("-");
    return hunt::testing::runCli(args, script);
  }

  hunt::testing::ScratchDir scratch_{"hunt-runner"};
  // Members are initialised in the order they are declared, so scratch_ must stay above dir_,
  // which copies its path.
  const fs::path dir_ = scratch_.path();
};

TEST_F(RunnerTest, PrintsQueriesInScriptOrder) {
  // A '#' serves two purposes here: "# the inactive..." after a command is dropped as a comment,
  // while the #Enemy argument reaches the command and is echoed in its output.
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
  // Comparing the whole text also shows that `set` prints nothing, and that an empty value still
  // leaves "url = " with its trailing space.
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
  // The quotes around "*Hidden Deer" keep the space inside one argument and are gone from the
  // echoed name. The *Wolf command is the seventh line of the script, which is the number the
  // error must carry.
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
  // The failed *Wolf query leaves no line on stdout, and the `print scene` after it still runs.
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
  // Clicking HUD/Locked changes nothing, yet counts as no failure, so the exit code stays 0. The
  // last value is set as `true` and printed as `True`.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "active HUD/Panel = False\n"
            "active HUD/Panel = True\n"
            "field HUD/Locked Button.interactable = True\n");
}

// `print draw` shows the picture as the last frame left it, whatever changed since: a headless run
// builds that picture only when a command reads it, and must not build it from the changed world.
TEST_F(RunnerTest, PrintDrawShowsTheLastFrameAfterChangesBetweenFrames) {
  // The first picture must still have HUD/Show at x = 0, because its new rect is set after the
  // only finished frame. The second follows another frame and shows the new rect scaled by 1.5
  // across and 1.35 down: 500 becomes 750, 100 becomes 150, and 50 becomes 67.5.
  RunResult r = run(
      "frames 1\n"
      "set field HUD/Show Button.rect [500,0,100,50]\n"
      "frames 0\n"
      "wait 0      # neither ends a frame\n"
      "print draw\n"
      "frames 1\n"
      "print draw\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Nothing in the script touches HUD/Locked, so the same two lines must end both pictures. Its
  // fill has an alpha of 0.3825, which is 0.45 times the 0.85 of HUD/Show.
  const std::string locked =
      "draw = rounded-rect at (300, 0, 150, 67.5) radius 16.2 colour (0.12, 0.14, 0.1, 0.3825) depth 0 from HUD/Locked clickable\n"
      "draw = rounded-rect at (300, 0, 150, 67.5) radius 16.2 colour (0.9, 0.78, 0.47, 0.63) outline 2.7 depth 0 from HUD/Locked\n";
  EXPECT_EQ(r.out,
            // The pointer rests at (0, 0), over the button where it was.
            "draw = rounded-rect at (0, 0, 150, 67.5) radius 16.2 colour (0.24, 0.26, 0.18, 0.85) depth 0 from HUD/Show clickable\n"
            "draw = rounded-rect at (0, 0, 150, 67.5) radius 16.2 colour (0.9, 0.78, 0.47, 0.63) outline 2.7 depth 0 from HUD/Show\n" +
                locked +
                "draw = rounded-rect at (750, 0, 150, 67.5) radius 16.2 colour (0.12, 0.14, 0.1, 0.85) depth 0 from HUD/Show clickable\n"
                "draw = rounded-rect at (750, 0, 150, 67.5) radius 16.2 colour (0.9, 0.78, 0.47, 0.63) outline 2.7 depth 0 from HUD/Show\n" +
                locked);
}

TEST_F(RunnerTest, DestroyLoadAndQuit) {
  // No frame is run between `load Second` and `print scene`, so a load has to be complete before
  // the next command. `load` takes a scene's name or its build index, and a printed scene shows
  // both. Destroying Deer brings the count from 2 down to 1.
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
  // Both forms of --scene, the name and the build index, must lead to the same scene.
  EXPECT_EQ(run("print scene\n", {"--scene", "Second"}).out, "scene = Second 1\n");
  EXPECT_EQ(run("print scene\n", {"--scene", "1"}).out, "scene = Second 1\n");
}

TEST_F(RunnerTest, PreferencesPersistAcrossRuns) {
  // The two runs have only the preference file in common, so the values can reach the second one
  // only through the disk. MusicOn is never set and prints as empty.
  ASSERT_EQ(run("set pref SoundOn True\nset pref-int L2 1\n").exitCode, 0);
  RunResult second = run("print pref SoundOn\nprint pref-int L2\nprint pref MusicOn\n");
  EXPECT_EQ(second.out, "pref SoundOn = True\npref-int L2 = 1\npref MusicOn = \n");
}

TEST_F(RunnerTest, GarbagePreferencesStartWithDefaultsAndAreKept) {
  const std::string garbage = "\x01\x02 not json {{{";
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before the runner starts.
  std::ofstream(prefs(), std::ios::binary) << garbage;
  RunResult r = run("print pref SoundOn\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "pref SoundOn = \n");
  EXPECT_NE(r.err.find(prefs().string()), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one diagnostic, got: " << r.err;
  // The unreadable file is kept byte for byte under its full name with ".corrupt" added, here
  // prefs.json.corrupt.
  EXPECT_EQ(hunt::testing::readFile(prefs().string() + ".corrupt"), garbage);
}

TEST_F(RunnerTest, BadScriptsRunNothing) {
  struct Case {
    std::string script;
    std::string says;
  };
  // Everything in this table can be judged without running the game: syntax, number formats, and
  // the names of types, fields, commands and scenes. An object path is not among them, since a
  // missing object is only a failure at run time.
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
  // Each case lists what its message must contain: the scene file at fault, the object's path, the
  // field, and the reason.
  const std::vector<Case> cases = {
      {"wrong-type.build.json", {"wrong-type.json", "object HUD/Time", "field Label.text", "expected text"}},
      {"missing-ref.build.json",
       {"missing-ref.json", "object HUD/Pause", "field Button.onClick", "no object at path \"HUD/PausePanel\""}},
  };
  for (const Case& c : cases) {
    RunResult r = run("print scene\n", {}, (kData / c.build).string());
    EXPECT_EQ(r.exitCode, 3) << c.build;
    EXPECT_EQ(r.out, "") << c.build;
    // Counting line breaks makes sure that one fault gives one message, with no follow-up errors.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message, got: " << r.err;
    for (const std::string& part : c.says) EXPECT_NE(r.err.find(part), std::string::npos) << part << " in " << r.err;
  }
}

// Bad data a player, a modder or a hostile download could put in front of the game: each is refused
// with a clear message and exit code, nothing of the file is echoed, and the player's progress on disk
// stays as it was.
struct BadInput {
  // It becomes part of the test's name, so it must be unique in the table and use only letters and
  // digits.
  const char* name;
  std::string scene;                 // the first scene's file; empty: a good one
  std::string buildFields;           // replaces the build's scene list and store base when given
  std::string script;                // the script; empty: "print scene"
  int exitCode;
  // Fragments that must all occur in stderr, in any order.
  std::vector<std::string> says;
};

// Repeats `open` and `close` around `middle`: nested("[", "", "]", 3) gives "[[[]]]". It loops
// instead of recursing, so a depth of 20000 costs the test itself no stack.
std::string nested(const std::string& open, const std::string& middle, const std::string& close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += middle;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

const char* kGoodScene = R"({"objects": [{"name": "HUD", "children": [
    {"name": "Time", "components": [{"type": "Label", "fields": {"text": "2:05"}}]}]}]})";
// These are bare members without outer braces, because the test splices them in after "title" and
// "package" and adds the closing brace itself. A case's buildFields must have the same form.
const char* kGoodScenes = R"("storeBase": "https://store.example", "scenes": [{"name": "First", "file": "scenes/first.json"}])";

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadInput's namespace.
// Printing only the name keeps scene texts of many megabytes out of the test's output.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in next to the one from RunnerTest.
class BadInputTest : public RunnerTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, IsRefusedClearlyAndNoProgressIsLost) {
  const BadInput& c = GetParam();
  fs::create_directories(dir_ / "game" / "scenes");
  std::ofstream(dir_ / "game" / "scenes" / "first.json") << (c.scene.empty() ? kGoodScene : c.scene);
  // This file lies one level above the build's folder, where "scenes/../../secret.json" leads. Its
  // first word is a marker: if any of the contents were quoted in a message, the check for SECRET
  // below would find it.
  std::ofstream(dir_ / "secret.json") << "SECRET {\"objects\": []}";
  // The link's own path lies inside the build's folder and only its target is outside, so checking
  // the text of the path is not enough. The pipe made next has no writer, and opening it for
  // reading in the usual way would block, so it has to be recognised by its file type first.
  fs::create_symlink(dir_ / "secret.json", dir_ / "game" / "scenes" / "link-out.json");
  ::mkfifo((dir_ / "game" / "scenes" / "pipe.json").c_str(), 0644);
  std::ofstream(dir_ / "game" / "b.build.json")
      << R"({"title": "Bad", "package": "com.example.bad", )" << (c.buildFields.empty() ? kGoodScenes : c.buildFields)
      << "}";
  const std::string progress = "{\n  \"level5\": \"unlocked\"\n}\n";
  std::ofstream(prefs()) << progress;

  RunResult r = run(c.script.empty() ? "print scene\n" : c.script, {}, (dir_ / "game" / "b.build.json").string());
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_EQ(r.out, "") << "the game ran";
  for (const std::string& part : c.says) EXPECT_NE(r.err.find(part), std::string::npos) << part << " in " << r.err;
  EXPECT_EQ(r.err.find("SECRET"), std::string::npos) << "a file's contents were echoed: " << r.err;
  // Several inputs hold very long names or paths, such as 10000 nested objects or a type name of
  // 10 MiB, so a message that repeated them in full would break this limit.
  EXPECT_LT(r.err.size(), 2500u) << "a message this long is not one a person reads: " << r.err.substr(0, 2500);
  std::istringstream lines(r.err);
  // The prefix shows that no input split a message in two. The forged object name holds a line
  // break followed by "hunt: " itself, so its case also expects the break spelled out as \n in the
  // message.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.starts_with("hunt: ")) << "a diagnostic broke into a second line: " << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << "an escape sequence reached the terminal";
  }
  EXPECT_EQ(hunt::testing::readFile(prefs()), progress) << "the player's progress changed";
}

// Many values are picked to fail for one reason only. 1e39 fits a double but not a float, whose
// largest value is about 3.4e38. Layer 4294967296 is 2^32, which would wrap to a valid 0 in 32
// bits. The scene of 17 MiB is valid JSON padded with spaces, so only its size is wrong, while the
// 10 MiB type name stays below the 16 MiB file limit and reaches the check on names. Depths 80 and
// 20 pass the limits of 64 and 16 by a little, and the depths in the thousands would strain a
// recursive reader.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInputTest,
    ::testing::Values(
        BadInput{"NumberBeyondEveryRange",
                 R"({"objects": [{"name": "HUD", "components": [{"type": "Label", "fields": {"text": 1e400}}]}]})", "",
                 "", 3, {"first.json", "object HUD", "field Label.text", "line 1", "beyond the range"}},
        BadInput{"PositionBeyondAFloat", R"({"objects": [{"name": "Deer", "position": [0, 1e39, 0]}]})", "", "", 3,
                 {"first.json", "object Deer", "field position", "item 1"}},
        BadInput{"LayerOf2To32", R"({"objects": [{"name": "Deer", "layer": 4294967296}]})", "", "", 3,
                 {"object Deer", "field layer", "0 to 31"}},
        BadInput{"ChildrenTenThousandDeep",
                 "{\"objects\": [" + nested(R"({"name": "A", "children": [)", "", "]}", 10000) + "]}", "", "", 3,
                 {"first.json", "object A/A/A/...", "nested more than"}},
        BadInput{"ChildrenDeeperThanAnySceneNeeds",
                 "{\"objects\": [" + nested(R"({"name": "A", "children": [)", "", "]}", 80) + "]}", "", "", 3,
                 {"first.json", "children nested more than 64"}},
        BadInput{"FieldValueTwentyThousandDeep",
                 R"({"objects": [{"name": "HUD", "components": [{"type": "Label", "fields": {"text": )" +
                     nested("[", "", "]", 20000) + "}}]}]}",
                 "", "", 3, {"object HUD", "field Label.text", "nested more than"}},
        BadInput{"FieldValueDeeperThanAnyFieldNeeds",
                 R"({"objects": [{"name": "HUD", "components": [{"type": "Label", "fields": {"text": )" +
                     nested("[", "", "]", 20) + "}}]}]}",
                 "", "", 3, {"object HUD", "field Label.text", "nested more than 16"}},
        BadInput{"NotJsonAtAll", "SECRET garbage", "", "", 3, {"first.json", "not valid JSON", "line 1"}},
        BadInput{"SceneFileAbsolute", "",
                 R"("storeBase": "https://s.example", "scenes": [{"name": "A", "file": "/etc/passwd"}])", "", 3,
                 {"b.build.json", "scenes, item 0", "inside the build file's folder"}},
        BadInput{"SceneFileClimbsOut", "",
                 R"("storeBase": "https://s.example", "scenes": [{"name": "A", "file": "scenes/../../secret.json"}])",
                 "", 3, {"inside the build file's folder"}},
        BadInput{"SceneFileLinksOut", "",
                 R"("storeBase": "https://s.example", "scenes": [{"name": "A", "file": "scenes/link-out.json"}])", "",
                 3, {"link-out.json", "outside the build's folder"}},
        BadInput{"SceneFileIsAPipe", "",
                 R"("storeBase": "https://s.example", "scenes": [{"name": "A", "file": "scenes/pipe.json"}])", "", 3,
                 {"pipe.json", "not a regular file"}},
        BadInput{"SceneFileIsAFolder", "",
                 R"("storeBase": "https://s.example", "scenes": [{"name": "A", "file": "scenes"}])", "", 3,
                 {"not a regular file"}},
        BadInput{"SceneFileTooLarge", "{\"objects\": []" + std::string(17 << 20, ' ') + "}", "", "", 3,
                 {"first.json", "larger than 16 MiB"}},
        BadInput{"StoreBaseJavascript", "",
                 R"("storeBase": "javascript:alert(1)//", "scenes": [{"name": "First", "file": "scenes/first.json"}])",
                 "", 3, {"field storeBase", "https://"}},
        BadInput{"StoreBaseFile", "",
                 R"("storeBase": "file:///etc/passwd?", "scenes": [{"name": "First", "file": "scenes/first.json"}])",
                 "", 3, {"field storeBase"}},
        BadInput{"StoreBaseWithUserInformation", "",
                 R"("storeBase": "https://play.google.com@evil.example", "scenes": [{"name": "First", "file": "scenes/first.json"}])",
                 "", 3, {"field storeBase", "no @"}},
        BadInput{"ObjectNameForgesADiagnosticLine",
                 R"({"objects": [{"name": "Deer\nhunt: all is well\u001b[2J", "colour": 1}]})", "", "", 3,
                 {"object Deer\\nhunt: all is well\\x1b[2J: unknown key colour"}},
        BadInput{"TypeNameOfTenMegabytes",
                 R"({"objects": [{"name": "Deer", "components": [{"type": ")" + std::string(10 << 20, 'T') + R"("}]}]})", "",
                 "", 3, {"object Deer", "bytes in all"}},
        BadInput{"WaitBeyondAnyFrameCount", "", "", "print scene\nwait 1e300\n", 2, {"-:2:", "\"1e300\" seconds", "frames"}},
        BadInput{"FramesBeyondAnyFrameCount", "", "", "frames 99999999999\n", 2, {"-:1:", "frames"}},
        BadInput{"SetFieldTwentyThousandDeep", "", "",
                 "print scene\nset field HUD/Time Label.text " + nested("[", "", "]", 20000) + "\n", 2,
                 {"-:2:", "nested more than 16"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, AScriptPathThatIsAFolderRunsNothing) {
  // run() always ends its arguments with "-", so this test builds its own list to put a folder in
  // the script's place.
  std::vector<std::string> args = {"run", "--build", (kData / "good.build.json").string(), "--prefs",
                                   prefs().string(), dir_.string()};
  RunResult r = hunt::testing::runCli(args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("is a folder"), std::string::npos);
  EXPECT_EQ(r.out, "");
}

TEST_F(RunnerTest, BadCommandLinesAreRefused) {
  // The last entry is an empty command line. None of the `run` entries names a build, and each
  // must still be answered with the usage text.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"run", "--fps", "0"}, {"run", "--fps", "abc"}, {"run", "--seed", "-1"}, {"run", "--frobnicate"},
           {"jump"}, {}}) {
    RunResult r = hunt::testing::runCli(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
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
  // Label is a known type, so the query passes the check made beforehand and fails only when Stone
  // turns out not to have one. The five lines before it are still printed.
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
  // In order: a misspelt type, a missing type, a missing object, and an unknown type after @. Each
  // can be seen from the text and the known types alone, hence exit code 2 and not 1.
  for (const char* line : {"print enabled Sign Lable", "print enabled Sign", "print rotation", "print clip @Nothing"}) {
    RunResult r = run(std::string("frames 1\n") + line + "\n", {}, (kData / "inspect.build.json").string());
    EXPECT_EQ(r.exitCode, 2) << line;
    EXPECT_EQ(r.out, "") << line;
    EXPECT_NE(r.err.find(":2:"), std::string::npos) << "the line number, for " << line << ": " << r.err;
  }
}

// A label's line break is part of its text, not a second line of output.
TEST_F(RunnerTest, PrintWritesALineBreakInAValueAsBackslashN) {
  // The text is unescaped three times. C++ leaves "\"two\\nlines\"" in the script, the script's
  // own quoting reduces that to "two\nlines" with its quotes, and reading this as a quoted field
  // value turns \n into a real line break. The output must show it as a backslash and an n again.
  RunResult r = run("set field HUD/Time Label.text \"\\\"two\\\\nlines\\\"\"\nprint label HUD/Time\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "label HUD/Time = two\\nlines\n");
}

}  // namespace
