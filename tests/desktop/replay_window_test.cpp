// Sessions played in the window with random input through SDL's event queue, recorded, then replayed
// headless and in the window: every digest the recording wrote must match, and the preference file
// must end the same. A replay edited by hand must fail at the first digest after the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <regex>
#include <sstream>
#include <string>

#include "window_play.h"

namespace {

using namespace hunt_window_test;
namespace fs = std::filesystem;

struct Headless {
  int exitCode = -1;
  std::string out, err;
};

// `hunt run` in `dir` with these arguments.
Headless runHeadless(const fs::path& dir, const std::string& args) {
  std::string command = "cd '" + dir.string() + "' && '" + HUNT_EXE + "' run " + args + " >run-out.txt 2>run-err.txt";
  int status = std::system(command.c_str());
  Headless h;
  h.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  h.out = readFile(dir / "run-out.txt");
  h.err = readFile(dir / "run-err.txt");
  return h;
}

// A stretch of random hands in the hunt: looking around, walking, the scope, the trigger, each through
// SDL's events; everything held is let go at the end and the scope ends as it began.
// With `walk` false the keys are only Shift and Space: the player stays where the level put it.
std::string randomHands(std::mt19937& random, int steps, bool walk = true) {
  std::ostringstream s;
  const char* keys[] = {"W", "A", "S", "D", "Left Shift", "Space"};
  std::uniform_int_distribution<int> pick(0, 5), key(walk ? 0 : 4, 5), travel(-60, 60), pause(2, 9);
  int scopeClicks = 0;
  for (int i = 0; i < steps; ++i) {
    switch (pick(random)) {
      case 0:
      case 1: s << "mouse move " << travel(random) << " " << travel(random) / 3 << "\n"; break;
      case 2: {
        const char* name = keys[key(random)];
        s << "key down \"" << name << "\"\nframes " << pause(random) << "\nkey up \"" << name << "\"\n";
        break;
      }
      case 3:
        s << "mouse down right\nframes 1\nmouse up right\n";
        ++scopeClicks;
        break;
      case 4: s << "mouse down left\nframes " << pause(random) << "\nmouse up left\n"; break;
      default: s << "mouse move " << travel(random) << " 0\n"; break;
    }
    s << "frames " << pause(random) << "\n";
  }
  if (scopeClicks % 2) s << "mouse down right\nframes 1\nmouse up right\n";
  return s.str();
}

// Turns onto one target after another with the trigger held, until the field is clear.
std::string shootAll(const std::string& target, int turns, const std::string& trigger) {
  std::string s = trigger + " down left\n";
  for (int i = 0; i < turns; ++i) s += "aim " + target + "\nwait 0.15\n";
  return s + trigger + " up left\n";
}

// The main build: splash, the menu's buttons clicked where they are drawn, level 1 hunted with random
// hands and then won, the Next button, back in the menu.
std::string mainSession(unsigned seed) {
  std::mt19937 random(seed);
  return "wait 6.5\nclick-at 640 378\nwait 0.3\nclick-at 640 400\nwait 0.3\nclick-at 285 390\nwait 0.5\nprint scene\n" +
         randomHands(random, 15) + "key down F9\nframes 1\nkey up F9\n" + randomHands(random, 15) + "mouse down right\nframes 1\nmouse up right\nwait 1.5\n" +
         shootAll("#Enemy", 24, "mouse") + "wait 0.5\nprint count Enemy\nclick-at 640 341\nwait 0.5\nprint scene\nclose\n";
}

// The classic build: its menu and level list by their buttons, the wolves of level 1 looked for with
// random hands (jumping and running, but not walking off), then shot; then a click where the result panel has Next Level after a
// win and Main Menu after a loss (the random hands may walk into the wolves).
std::string classicSession(unsigned seed, int randomSteps) {
  std::mt19937 random(seed);
  return "frames 2\nclick-label Play\nframes 3\nclick-label \"Level 1\"\nframes 3\nprint scene\n" +
         randomHands(random, randomSteps, false) + "press Fire3\nwait 0.5\npress Fire1\n" + [] {
           std::string s;
           for (int i = 0; i < 60; ++i) s += "aim #wolf\nwait 0.25\n";
           return s;
         }() + "release Fire1\nrelease Fire3\nframes 2\nclick-at 770 365\nframes 3\nprint scene\nclose\n";
}

int digestLines(const std::string& replay) {
  std::regex digest("\ndigest [0-9a-f]{16}\n");
  return static_cast<int>(std::distance(std::sregex_iterator(replay.begin(), replay.end(), digest), std::sregex_iterator()));
}

// The frame of the first digest line at or after `line` (0-based), counting frames as a replay runs them.
long frameOfDigestAfter(const std::string& replay, size_t line) {
  std::istringstream in(replay);
  std::string text;
  long frames = 0;
  for (size_t i = 0; std::getline(in, text); ++i) {
    std::istringstream words(text);
    std::string verb;
    double seconds = 0;
    long count = 1;
    words >> verb;
    if (verb == "frame") {
      words >> seconds;
      if (!(words >> count)) count = 1;
      frames += count;
    }
    if (verb == "digest" && i >= line) return frames;
  }
  return -1;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Edits a replay by hand (a frame time changed, an input removed) and checks that it fails at the
// first digest after the change, naming that frame.
void editedReplaysFail(const fs::path& dir, const std::string& replay) {
  std::vector<std::string> lines = linesOf(replay);
  size_t frameLine = 0, inputLine = 0;
  for (size_t i = lines.size() / 3; i < lines.size() && (!frameLine || !inputLine); ++i) {
    if (!frameLine && lines[i].starts_with("frame ")) frameLine = i;
    if (!inputLine && lines[i].starts_with("look ") && !lines[i].starts_with("look 0 ")) inputLine = i;
  }
  ASSERT_TRUE(frameLine && inputLine) << "no frame or turn to edit in the second two thirds";
  std::vector<std::string> slower = lines, unturned = lines;
  std::istringstream words(lines[frameLine]);
  std::string verb, count;
  double seconds = 0;
  words >> verb >> seconds >> count;
  slower[frameLine] = "frame " + std::to_string(seconds + 0.0031) + (count.empty() ? "" : " " + count);
  unturned.erase(unturned.begin() + static_cast<long>(inputLine));
  for (auto [edited, at, what] : {std::tuple{joined(slower), frameLine, "a changed frame time"},
                                  std::tuple{joined(unturned), inputLine, "a removed input"}}) {
    std::ofstream(dir / "edited.hunt") << edited;
    Headless h = runHeadless(dir, "--prefs edited-prefs.json edited.hunt");
    EXPECT_EQ(h.exitCode, 1) << what << ": " << h.err;
    std::string expected = "at frame " + std::to_string(frameOfDigestAfter(edited, at)) + " ";
    EXPECT_NE(h.err.find(expected), std::string::npos) << what << ": expected a failure " << expected << "\n" << h.err;
  }
}

// F9 saved the session up to then beside the screenshots, said where, and it replays.
void savedWithF9(const PlayRun& run) {
  std::smatch where;
  ASSERT_TRUE(std::regex_search(run.err, where, std::regex("F9: the session so far is saved as ([^ ]+hunt-replay-[0-9-]+\\.hunt)")))
      << run.err;
  EXPECT_EQ(fs::path(where[1].str()).parent_path(), fs::canonical(run.dir));
  Headless h = runHeadless(run.dir, "--prefs f9-prefs.json " + fs::path(where[1].str()).filename().string());
  EXPECT_EQ(h.exitCode, 0) << h.err;
  EXPECT_NE(readFile(where[1].str()).find("\n# saved with F9 at frame "), std::string::npos);
}

// Records the session in the window, replays it headless and in the window, and compares. Returns the
// recording (empty when no window can be shown).
std::string recordAndReplay(const std::string& name, const std::string& session, const std::string& options,
                            const std::string& expectEnd, bool replayInWindow = true) {
  const std::regex end(expectEnd);
  // The recorded session runs on the window's clock, so on a loaded machine its scripted aim can fall
  // behind a wandering animal. A session that went otherwise proves nothing about replays: it is
  // played once more, in a folder of its own.
  std::optional<PlayRun> recorded = play(name, session, "1280x800", options + " --record replay.hunt");
  if (recorded && !std::regex_search(recorded->out, end)) {
    fs::remove_all(recorded->dir);
    recorded = play(name + "-again", session, "1280x800", options + " --record replay.hunt");
  }
  if (!recorded) return "";
  RunFolderKeeper keep(recorded->dir);
  std::string replay = readFile(recorded->dir / "replay.hunt");
  EXPECT_EQ(recorded->exitCode, 0) << recorded->err;
  EXPECT_TRUE(std::regex_search(recorded->out, end)) << "the session did not go as planned:\n" << recorded->out;
  EXPECT_TRUE(replay.starts_with("replay 2 build ")) << replay.substr(0, 200);
  EXPECT_GT(digestLines(replay), 5) << "a digest every second of play";
  std::string prefs = readFile(recorded->dir / "prefs.json");
  EXPECT_FALSE(prefs.empty()) << "the session saved no preferences";

  Headless headless = runHeadless(recorded->dir, "--prefs headless-prefs.json replay.hunt");
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_EQ(readFile(recorded->dir / "headless-prefs.json"), prefs) << "the headless replay ends with other preferences";

  if (replayInWindow) {
    std::optional<PlayRun> window = play(name + "-replay", replay);
    RunFolderKeeper keepReplay(window->dir);
    EXPECT_EQ(window->exitCode, 0) << window->err;
    EXPECT_EQ(readFile(window->dir / "prefs.json"), prefs) << "the window's replay ends with other preferences";
  }
  if (name == "replay-main") {
    editedReplaysFail(recorded->dir, replay);
    savedWithF9(*recorded);
  }
  return replay;
}

// The middle frame time of a recording.
double medianFrameTime(const std::string& replay) {
  std::vector<double> times;
  for (const std::string& l : linesOf(replay)) {
    if (!l.starts_with("frame ")) continue;
    std::istringstream words(l.substr(6));
    double t = 0;
    long n = 1;
    words >> t;
    if (!(words >> n)) n = 1;
    times.insert(times.end(), static_cast<size_t>(n), t);
  }
  if (times.empty()) return 0;
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// More than a minute of the main build across its scene loads: level 1 hunted with random hands
// (walking only at first, so the animals stay in reach) for over a minute, won, Next to the menu,
// then F9. The last minute then starts at level 1's load.
std::string longMainSession(unsigned seed) {
  std::mt19937 random(seed);
  return "wait 6.5\nclick-at 640 378\nwait 0.3\nclick-at 640 400\nwait 0.3\nclick-at 285 390\nwait 0.5\nprint scene\n" +
         randomHands(random, 15) + "wait 27\n" + randomHands(random, 10, false) + "wait 27\n" +
         "mouse down right\nframes 1\nmouse up right\nwait 1.5\n" + shootAll("#Enemy", 24, "mouse") +
         "wait 0.5\nprint count Enemy\nclick-at 640 341\nwait 1\nprint scene\nkey down F9\nframes 1\nkey up F9\nframes 2\nclose\n";
}

#define RECORD_OR_SKIP(var, ...)                                   \
  std::string var = recordAndReplay(__VA_ARGS__);                  \
  if (var.empty()) GTEST_SKIP() << "no xvfb-run here: the window cannot be shown"


// Also edited by hand: see editedReplaysFail.
TEST(Replay, AMainSessionReplaysExactlyHeadlessAndInTheWindow) {
  RECORD_OR_SKIP(replay, "replay-main", mainSession(23), "",
                 "count Enemy = 0\nComplete\nMenu Scene is running\nscene = menu 1\n$");
}

// F9 after more than a minute saves the last minute, from the checkpoint at the hunt's load; it
// replays exactly headless and in the window, to the session's preference file.
TEST(Replay, F9SavesTheLastMinuteFromASceneLoadAndItReplaysExactly) {
  const std::regex end("count Enemy = 0\nComplete\nMenu Scene is running\nscene = menu 1\n$");
  std::optional<PlayRun> recorded = play("replay-f9", longMainSession(29), "1280x800", "--fps 30");
  if (recorded && !std::regex_search(recorded->out, end)) {  // the window's clock let the aim fall behind
    fs::remove_all(recorded->dir);
    recorded = play("replay-f9-again", longMainSession(29), "1280x800", "--fps 30");
  }
  if (!recorded) GTEST_SKIP() << "no xvfb-run here: the window cannot be shown";
  RunFolderKeeper keep(recorded->dir);
  EXPECT_EQ(recorded->exitCode, 0) << recorded->err;
  EXPECT_TRUE(std::regex_search(recorded->out, end)) << "the session did not go as planned:\n" << recorded->out;
  std::smatch where;
  ASSERT_TRUE(std::regex_search(recorded->err, where,
                                std::regex("F9: the last ([0-9.]+) s of the session \\(from the load of scene \"PlayGame\" "
                                           "at frame ([0-9]+)\\) are saved as ([^ ]+hunt-replay-[0-9-]+\\.hunt)")))
      << recorded->err;
  EXPECT_GE(std::stod(where[1].str()), 60.0);
  EXPECT_LT(std::stod(where[1].str()), 80.0) << "not the whole session";
  const std::string part = readFile(where[3].str());
  EXPECT_NE(part.find("\ncheckpoint line "), std::string::npos);
  EXPECT_GT(digestLines(part), 60) << "a digest every second of the last minute";
  const std::string prefs = readFile(recorded->dir / "prefs.json");
  EXPECT_NE(prefs.find("\"level2\":\"unlocked\""), std::string::npos) << prefs;

  Headless headless = runHeadless(recorded->dir, "--prefs f9-prefs.json " + fs::path(where[3].str()).filename().string());
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_EQ(readFile(recorded->dir / "f9-prefs.json"), prefs) << "the headless replay ends with other preferences";

  std::optional<PlayRun> window = play("replay-f9-window", part);
  RunFolderKeeper keepReplay(window->dir);
  EXPECT_EQ(window->exitCode, 0) << window->err;
  EXPECT_EQ(readFile(window->dir / "prefs.json"), prefs) << "the window's replay ends with other preferences";
}

TEST(Replay, AClassicSessionAt144FramesASecondReplaysExactlyHeadlessAndInTheWindow) {
  RECORD_OR_SKIP(replay, "replay-classic", classicSession(7, 20), "--build classic --fps 144",
                 "\nscene = (WolfLevel2 3|MainManu 0)\n$");
  EXPECT_GT(medianFrameTime(replay), 0.0055) << "more than 144 frames a second";
}

TEST(Replay, AClassicSessionAt30FramesASecondReplaysExactlyHeadless) {
  RECORD_OR_SKIP(replay, "replay-classic-30", classicSession(11, 12), "--build classic --fps 30",
                 "\nscene = (WolfLevel2 3|MainManu 0)\n$", false);
  // At most 30 frames a second: a busy machine may well run it slower.
  EXPECT_GT(medianFrameTime(replay), 1.0 / 30 - 0.002) << "more than 30 frames a second";
}

}  // namespace
