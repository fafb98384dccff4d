// Frames of their own time, the state digest, and a headless session recorded and replayed: the
// recording's digests are checked as the replay goes, and an edited or foreign replay is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using hunt::testing::CliRun;
using hunt::testing::readFile;
using hunt::testing::runCli;

// Scripts go through runCli in a scratch directory, and the digest printed at the end stands for
// the state they reached, so two runs are compared by one string. The first fixture serves short
// scripts on a small test build. The second records a campaign on the main build before each test,
// keeps the text of the recording, and plays it back whole, edited or cut short. Exit 0 means the
// replay ran through, 1 that a digest did not match, and 2 that the input was refused.
const std::string kGoodBuild = (fs::path(HUNT_TEST_DATA_DIR) / "runner" / "good.build.json").string();

class ReplayTest : public ::testing::Test {
 protected:
  // The options land before the closing "-", which names standard input as the script.
  CliRun run(const std::string& script, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"run", "--build", kGoodBuild, "--prefs", (dir_ / "prefs.json").string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-");
    return runCli(args, script);
  }
  // The preference file is removed first because preferences count in the digest, and values left
  // by an earlier call would change the next one. The script must end in a line break, or the
  // added print line would run into its last command.
  std::string digestAfter(const std::string& script, std::vector<std::string> options = {}) {
    fs::remove(dir_ / "prefs.json");
    CliRun r = run(script + "print digest\n", std::move(options));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.printed("digest");
  }

  hunt::testing::ScratchDir scratch_{"hunt-replay"};
  // Members are initialized in the order they are declared, so this has to stay below scratch_.
  const fs::path dir_ = scratch_.path();
};

TEST_F(ReplayTest, AFrameOfItsOwnTimeStepsAsTheFixedRateDoes) {
  std::string tenthsAtTen = digestAfter("frames 3\n", {"--fps", "10"});
  // Checking the form of the digest keeps the comparisons below from passing on two empty strings.
  EXPECT_TRUE(std::regex_match(tenthsAtTen, std::regex("[0-9a-f]{16}"))) << tenthsAtTen;
  EXPECT_EQ(digestAfter("frame 0.1 3\n"), tenthsAtTen);
  EXPECT_EQ(digestAfter("frame 0.1\nframe 0.1 2\n"), tenthsAtTen);
  // The same 0.3 s in four frames is another run.
  EXPECT_NE(digestAfter("frame 0.1 2\nframe 0.05 2\n"), tenthsAtTen);
}

TEST_F(ReplayTest, TheDigestFollowsEveryPartOfTheState) {
  // The repeat of the base run gives the later differences their meaning: if equal runs could
  // differ, each change would seem to be noticed.
  const std::string base = digestAfter("frames 2\n");
  EXPECT_EQ(digestAfter("frames 2\n"), base) << "the same run gives the same digest";
  const char* changes[] = {
      "set timescale 0.5\n",                  // the time scale
      "set pref SoundOn False\n",             // the preference store
      "set pref-int L2 1\n",
      "set static GameMaster.LevelNo 3\n",    // the run's statics
      "set field HUD/Time Label.text 9:99\n", // a reflected field
      "destroy Deer\n",                       // the objects
      "load Second\n",                        // the scene
  };
  // The change comes before the same two frames as in the base run. A command that is refused does
  // not pass unnoticed, since digestAfter also expects exit 0.
  for (const char* change : changes) EXPECT_NE(digestAfter(std::string(change) + "frames 2\n"), base) << change;
}

TEST_F(ReplayTest, BadReplayLinesRunNothing) {
  // Each text is the first line of standard input, hence the "-:1:" expected in the message. Among
  // the digests, one is too short and the other has sixteen digits but in capitals, while printed
  // digests are lower case.
  for (const char* line : {"frame 0", "frame -0.1", "frame 1e9", "frame x", "frame 0.1 0", "frame 0.1 2.5",
                           "digest 12345", "digest 0123456789ABCDEF", "replay 2 build x data y", "start --fps 3",
                           "screen 0x10", "prefs"}) {
    CliRun r = run(std::string(line) + "\n");
    EXPECT_EQ(r.exitCode, 2) << line;
    EXPECT_NE(r.err.find("-:1:"), std::string::npos) << line << ": " << r.err;
  }
}

// The main build from a fresh preference file through the menu into level 1, won, and Next.
class RecordedCampaign : public ReplayTest {
 protected:
  // A failed assertion here makes GoogleTest skip the test's body, so no test works on an empty
  // recording.
  void SetUp() override {
    CliRun r = runCli({"run", "--build", "main", "--prefs", (dir_ / "recorded.json").string(), "--record",
                       (dir_ / "replay.hunt").string(),
                       (fs::path(HUNT_ASSETS_DIR) / "scripts" / "campaign-start.hunt").string()},
                      "");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    replay_ = readFile(dir_ / "replay.hunt");
  }
  // No --build is passed, because the recording's own start line names it. Callers may append
  // script lines to the text, and these run once the recorded part is over. The file name matters
  // too, as tests look for edited.hunt in error messages.
  CliRun replay(const std::string& text, std::vector<std::string> options = {}) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run opens it.
    std::ofstream(dir_ / "edited.hunt") << text;
    std::vector<std::string> args = {"run", "--prefs", (dir_ / "replayed.json").string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back((dir_ / "edited.hunt").string());
    return runCli(args, "");
  }
  std::string replay_;
};

TEST_F(RecordedCampaign, ReplaysWithEveryDigestAndTheSamePreferences) {
  EXPECT_TRUE(replay_.starts_with("replay 2 build ")) << replay_.substr(0, 100);
  // The recording command gave neither seed nor screen size, so the start line has to spell out
  // the defaults it ran with.
  EXPECT_NE(replay_.find("\nstart --build main --seed 1 --screen 1920x1080\nprefs none\nsettings none\n"), std::string::npos);
  EXPECT_NE(replay_.find("\nclick *JLevel1\n"), std::string::npos) << "the script's clicks are kept";
  // Sixty equal frames become one line with a count. The time is 1/60 written with enough digits
  // to read back as the same double, since a rounded one would lead to other digests.
  EXPECT_NE(replay_.find("\nframe 0.016666666666666666 60\ndigest "), std::string::npos) << "merged frames";
  CliRun r = replay(replay_);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readFile(dir_ / "replayed.json"), readFile(dir_ / "recorded.json"));
  EXPECT_NE(r.out.find("Menu Scene is running"), std::string::npos);
}

TEST_F(RecordedCampaign, StartsFromTheRecordedPreferences) {
  // Recorded again, now from the progress the first session left: level 2 is open.
  ASSERT_TRUE(runCli({"run", "--build", "main", "--prefs", (dir_ / "recorded.json").string(), "--record",
                      (dir_ / "second.hunt").string(), "-"},
                     "wait 7\nprint field *JLevel2 Button.interactable\n")
                  .has("field *JLevel2 Button.interactable = True"));
  std::string second = readFile(dir_ / "second.hunt");
  // The preferences are JSON quoted inside one script line, so the pattern expects a backslash
  // before each inner quote, and [^\n]* keeps the match on that line.
  EXPECT_TRUE(std::regex_search(second, std::regex(R"(\nprefs line "[^\n]*\\"level2\\": ?\\"unlocked\\")")))
      << second.substr(0, 400);
  // With no preference file left from a replay, the open level 2 has to come from the recording's
  // prefs line.
  fs::remove(dir_ / "replayed.json");
  CliRun r = replay(second + "print field *JLevel2 Button.interactable\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("field *JLevel2 Button.interactable = True")) << r.out;
}

TEST_F(RecordedCampaign, ACompressedRecordingReplaysAndABrokenOneIsNamed) {
  ASSERT_EQ(runCli({"run", "--build", "main", "--prefs", (dir_ / "packed.json").string(), "--record",
                    (dir_ / "replay.hunt.gz").string(),
                    (fs::path(HUNT_ASSETS_DIR) / "scripts" / "campaign-start.hunt").string()},
                   "")
                .exitCode,
            0);
  std::string packed = readFile(dir_ / "replay.hunt.gz");
  ASSERT_TRUE(packed.starts_with("\x1f\x8b")) << "a .gz recording is gzip";
  EXPECT_LT(packed.size() * 4, replay_.size());
  // The packed bytes are written to edited.hunt, so the reader must know gzip by its content and
  // not by the file's ending.
  CliRun r = replay(packed);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readFile(dir_ / "replayed.json"), readFile(dir_ / "packed.json"));
  // Half the file loses compressed data, while four bytes less cuts just the length field that
  // ends a gzip file. Even then no output may appear, so the file has to be checked to its end
  // before the first line runs.
  for (size_t keep : {packed.size() / 2, packed.size() - 4}) {
    CliRun broken = replay(packed.substr(0, keep));
    EXPECT_EQ(broken.exitCode, 2) << keep;
    EXPECT_NE(broken.err.find("edited.hunt is a broken gzip file"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "") << "nothing ran";
  }
}

TEST_F(RecordedCampaign, TheRecordingsSettingsPlayNotTheReplayingPlayers) {
  std::string withSettings = std::regex_replace(
      replay_, std::regex("\nsettings none\n"),
      "\nsettings line \"{\\\"lookSensitivity\\\": \\\"250\\\"}\"\n");
  // regex_replace returns the text unchanged when nothing matches, and the test would then play
  // without the settings it is about.
  ASSERT_NE(withSettings, replay_);
  std::ofstream(dir_ / "mine.json") << R"({"lookSensitivity": "70"})";
  // These lines run after the recorded part: open the options, print the sensitivity, press More
  // once and print it again.
  const std::string look = "call *Options OptionsButton.Open\nframes 1\nprint label OptionsPanel/Sensitivity/Value\n"
                           "click OptionsPanel/Sensitivity/More\nframes 1\nprint label OptionsPanel/Sensitivity/Value\n";
  CliRun r = replay(withSettings + look, {"--settings", (dir_ / "mine.json").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.printed("label OptionsPanel/Sensitivity/Value"), "250%");
  // The second printed value shows that the button works from the recorded setting: one step of 10
  // from 250 gives 260, where the player's own 70 would give 80.
  EXPECT_EQ(r.printed("label OptionsPanel/Sensitivity/Value", 1), "260%");
  EXPECT_EQ(readFile(dir_ / "mine.json"), R"({"lookSensitivity": "70"})") << "the player's settings are not touched";
  fs::remove(dir_ / "replayed.json");
  EXPECT_EQ(replay(replay_ + look).printed("label OptionsPanel/Sensitivity/Value"), "100%")
      << "a recording without settings plays on the defaults";
}

TEST_F(RecordedCampaign, AnEditedReplayFailsAtTheFirstDigestAfterTheChange) {
  // The frame line after the click on level 1 becomes a little longer; the first digest after it fails.
  size_t click = replay_.find("\nclick *JLevel1\n");
  ASSERT_NE(click, std::string::npos);
  // The search matches the line break before the word, so 1 is added to point at the "f" of
  // "frame".
  size_t frame = replay_.find("\nframe ", click) + 1;
  size_t end = replay_.find('\n', frame);
  // Its time changed, its count (if it has one) kept.
  size_t count = std::min(replay_.find(' ', frame + 6), end);
  // For example, "frame 0.016666666666666666 60" becomes "frame 0.017 60". Text before this offset
  // stays as it was, so the offset is good in the edited text too.
  std::string edited = replay_.substr(0, frame) + "frame 0.017" + replay_.substr(count, end - count) + replay_.substr(end);
  long frames = 0;
  long expected = -1;
  std::istringstream lines(edited);
  size_t at = 0;
  // Counts frames from the start of the recording up to the first digest past the edit; lines with
  // counts 60 and 60 and one without a count make 121. The variable at is the offset where the
  // current line begins, with 1 added for the line break that getline drops. If no digest follows,
  // expected stays -1 and the message check fails.
  for (std::string line; std::getline(lines, line); at += line.size() + 1) {
    std::smatch m;
    if (std::regex_match(line, m, std::regex("frame [0-9.e-]+( ([0-9]+))?"))) frames += m[2].matched ? std::stol(m[2]) : 1;
    if (at > frame && line.starts_with("digest ")) {
      expected = frames;
      break;
    }
  }
  CliRun r = replay(edited);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // The space after the number keeps frame 12 from matching a message about frame 120.
  EXPECT_NE(r.err.find("parted from its recording at frame " + std::to_string(expected) + " "), std::string::npos)
      << "expected frame " << expected << ": " << r.err;
}

// Changing the build name alone leaves the digests true for this executable, which is why the
// forced replay can finish with exit 0.
TEST_F(RecordedCampaign, AReplayOfAnotherBuildIsRefusedUnlessForced) {
  std::string other = std::regex_replace(replay_, std::regex("^replay 2 build [^ ]+"), "replay 2 build 0000000");
  CliRun refused = replay(other);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("edited.hunt:1: recorded by build 0000000"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "") << "nothing ran";
  CliRun forced = replay(other, {"--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  // The data digest in the header is checked as well: here the build name is the right one, and
  // the replay is still refused.
  std::string otherData = std::regex_replace(replay_, std::regex(" data [0-9a-f]{16}\n"), " data 0123456789abcdef\n",
                                             std::regex_constants::format_first_only);
  EXPECT_EQ(replay(otherData).exitCode, 2);
}

}  // namespace
