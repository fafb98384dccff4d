// Replays that start in the middle of a session: a headless session is recorded as the window records
// it (kept in memory, a checkpoint at every scene load), its last part is saved as F9 saves it, and
// that part must replay exactly from its checkpoint, to the same preference file. A checkpoint that
// is damaged or does not fit the build is refused before the first frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/recorder.h"
#include "app/replay.h"
#include "app/run_command.h"
#include "app/runner.h"
#include "app/startup.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using hunt::runner::Recorder;
using hunt::testing::CliRun;
using hunt::testing::readFile;
using hunt::testing::runCli;

// The campaign's start (Splash, menu, level 1 won, Next, level 2) with the trigger held and a turn
// under way as level 2 loads, then a minute more of level 2: 60 s back from the end lies the load of
// level 2, and what is held must cross it.
std::string sessionScript() {
  std::string script = readFile(fs::path(HUNT_ASSETS_DIR) / "scripts" / "campaign-start.hunt");
  const std::string level2 = "click *JLevel2\n";
  size_t at = script.rfind(level2);
  if (at != std::string::npos) script.insert(at, "press Fire1\nlook 0.25 -0.125\n");
  return script + "frames 30\nrelease Fire1\nlook 0 0\nwait 70\n";
}

// A session run in this process, with a recorder, as the window runs one.
struct RecordedSession {
  RecordedSession(const fs::path& prefs, const std::string& script) {
    hunt::app::StartOptions start;
    start.build = "main";
    start.prefs = prefs;
    start.drawn = true;  // as a recorded run does (limbs swing)
    start.log = [](std::string_view) {};
    const std::string dataId = hunt::runner::dataVersion(hunt::app::buildFilePath("main"));
    start.beforeFirstScene = [&](hunt::WorldHost& world) -> std::optional<std::string> {
      runner.emplace(world, out, 60);
      hunt::runner::addScriptCommands(*runner);
      hunt::runner::addPointerCommands(*runner);
      hunt::runner::addReplayCommands(*runner, dataId);
      recorder.emplace(world, Recorder::startOf(start, std::nullopt, dataId));
      hunt::runner::recordScriptCommands(*runner, *recorder);
      runner->setFrameListener([this](double seconds) { recorder->frameRan(seconds); });
      return hunt::runner::prepareScript(*runner, "session", script);
    };
    started = hunt::app::startGame(start);
    if (started.session) ran = runner->run();
  }
  ~RecordedSession() {
    recorder.reset();
    runner.reset();
  }

  hunt::app::Started started;
  std::ostringstream out;
  std::optional<hunt::runner::Runner> runner;
  std::optional<Recorder> recorder;
  bool ran = false;
};

class CheckpointTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder for the suite, whose session is recorded once.
    dir_ = new fs::path(fs::temp_directory_path() / ("hunt-checkpoint-" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_);
    session_ = new RecordedSession(dir() / "recorded.json", sessionScript());
  }
  static void TearDownTestSuite() {
    delete session_;
    std::error_code ignored;
    fs::remove_all(*dir_, ignored);
    delete dir_;
  }
  static fs::path dir() { return *dir_; }

  // The replay F9 would save `seconds` back from the session's end.
  static std::string lastPart(double seconds, Recorder::Saved& saved) { return session_->recorder->lastText(seconds, saved); }

  CliRun replay(const std::string& text) {
    std::ofstream(dir() / "part.hunt") << text;
    fs::remove(dir() / "replayed.json");
    return runCli({"run", "--prefs", (dir() / "replayed.json").string(), (dir() / "part.hunt").string()}, "");
  }

  static fs::path* dir_;
  static RecordedSession* session_;
};

fs::path* CheckpointTest::dir_ = nullptr;
RecordedSession* CheckpointTest::session_ = nullptr;

TEST_F(CheckpointTest, TheLastMinuteStartsAtTheNewestSceneLoadAMinuteBack) {
  ASSERT_TRUE(session_->ran) << session_->out.str();
  Recorder::Saved saved;
  std::string part = lastPart(60, saved);
  ASSERT_FALSE(saved.whole) << saved.why;
  EXPECT_EQ(saved.scene, "PlayGame");
  EXPECT_GE(session_->recorder->seconds() - saved.fromSeconds, 60);
  EXPECT_TRUE(part.starts_with("replay 3 build ")) << part.substr(0, 80);
  EXPECT_NE(part.find("\nstart --build main --seed 1 --screen 1920x1080 --scene PlayGame\nprefs line "), std::string::npos);
  EXPECT_NE(part.find("\ncheckpoint line "), std::string::npos);
  EXPECT_EQ(part.find("click *JLevel1"), std::string::npos) << "the part before the checkpoint is left out";
  EXPECT_LT(part.size(), session_->recorder->text().size());
  // Shorter than asked for: the whole session, as it always was.
  EXPECT_EQ(lastPart(1e6, saved), session_->recorder->text());
  EXPECT_TRUE(saved.whole);
  EXPECT_TRUE(saved.why.empty()) << saved.why;
}

// Every checkpoint the recorder kept, found by asking for ever shorter parts: each replays exactly,
// with every digest (the first checks the restored world before any frame), to the same preferences.
TEST_F(CheckpointTest, EveryKeptCheckpointReplaysExactly) {
  ASSERT_TRUE(session_->ran) << session_->out.str();
  std::set<long> starts;
  for (double seconds = 1; seconds <= 120; seconds += 1.0 / 60) {
    Recorder::Saved saved;
    std::string part = lastPart(seconds, saved);
    if (saved.whole || !starts.insert(saved.fromFrame).second) continue;
    SCOPED_TRACE("from the load of " + saved.scene + " at frame " + std::to_string(saved.fromFrame));
    CliRun r = replay(part);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(dir() / "replayed.json"), readFile(dir() / "recorded.json"));
  }
  // The menu's after the splash, level 1's, the menu's after the win and level 2's.
  EXPECT_EQ(starts.size(), 4u);
}

// What the checkpoint holds is what the replay starts from: a change shows at the first digest, or
// the checkpoint is refused before the first frame (exit 2) when it cannot be restored at all.
TEST_F(CheckpointTest, AChangedCheckpointPartsOrIsRefused) {
  ASSERT_TRUE(session_->ran) << session_->out.str();
  Recorder::Saved saved;
  const std::string part = lastPart(60, saved);
  ASSERT_FALSE(saved.whole);
  const std::string first = "parted from its recording at frame " + std::to_string(saved.fromFrame) + " ";
  const std::string later = "parted from its recording at frame ";
  struct Case {
    const char* what;
    std::string from, to;
    int exitCode;
    std::string says;
  } cases[] = {
      {"a static, which the first digest covers", "\\\"GameMaster.LevelNo\\\":\\\"2\\\"",
       "\\\"GameMaster.LevelNo\\\":\\\"5\\\"", 1, first},
      {"the random generator's place", "\\\"random\\\":[1,", "\\\"random\\\":[2,", 1, later},
      {"the trigger held across the load", "[\\\"Fire1\\\",true", "[\\\"Fire1\\\",false", 1, later},
      {"the kept ad controller", "\\\\\\\"registered\\\\\\\":true", "\\\\\\\"registered\\\\\\\":7", 2,
       "cannot rebuild ADController"},
      {"a kept object the scene does not make", "\\\"root\\\":0", "\\\"root\\\":99", 2, "does not make"},
      {"a static the build lacks", "\\\"GameMaster.LevelNo\\\"", "\\\"GameMaster.Nothing\\\"", 2,
       "no static GameMaster.Nothing"},
      {"text that is no checkpoint", "checkpoint line \"{", "checkpoint line \"[", 2, "cannot be restored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t at = part.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    std::string edited = part;
    edited.replace(at, c.from.size(), c.to);
    CliRun r = replay(edited);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
