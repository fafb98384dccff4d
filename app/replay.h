#pragma once
// Replays: a session recorded in the window (or by `hunt run --record`) is a runner script that
// starts with a header, then gives each frame its own time and the input that reached the game in
// it, with a digest of the world's state every second:
//
//   replay 2 build 3f2a9c1d7e60 data 9c0e4b1a2f3d5e67    # the format, the build and its data
//   start --build main --seed 1 --screen 1280x800
//   prefs "{"                                            # the preference file at the start, line by line
//   prefs "  \"SoundOn\": \"True\""                       # (or `prefs none`: there was no file)
//   prefs "}"
//   prefs ""
//   settings none                                        # the settings file, the same way
//   frame 0.0167 58                                      # 58 frames of 16.7 ms with nothing new
//   press Fire1
//   look 0.437 -0.06                                      # "Mouse X" and "Mouse Y"
//   frame 0.0166
//   digest 5be0a4c6f2e81d93                              # checked: the replay fails here if it parted
//
// `hunt run FILE` and `hunt play FILE` read the header before the game starts (it picks the build,
// seed, screen and the preferences to start from), refuse a recording of another build or data
// (unless --force), and check every digest as they go.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"

namespace hunt::runner {

class Runner;

// Format 2 adds `look` and the `settings` lines, format 3 the `checkpoint` lines of a replay that
// starts at a scene load; a replay of format 1 or 2 reads as one of format 3.
inline constexpr int kReplayFormat = 3;

// This executable's build, as a replay's first line names it (the commit it was configured from).
const std::string& buildVersion();
// A digest of the data files of a build: every JSON file under the build file's folder.
std::string dataVersion(const std::filesystem::path& buildFile);

// What a replay's header says about how its session started.
struct ReplayHeader {
  std::string buildId, dataId;
  std::vector<std::string> startOptions;        // the words after `start`
  std::optional<std::string> prefs;             // the preference file's bytes; nothing: there was none
  std::optional<std::string> settings;          // the settings file's bytes; nothing: the defaults
  // A replay that starts at a scene load: the world's state there (WorldHost::restoreCheckpoint).
  std::optional<std::string> checkpoint;
};

// The header of a script that begins with `replay`; nothing for any other script. A broken header
// is left for the script check to report with its line.
std::optional<ReplayHeader> readReplayHeader(std::string_view scriptText);

// Applies a replay's `start` words (--build, --scene, --seed, --screen) to the start options; false
// with the problem for words it does not know.
bool applyStartOptions(const std::vector<std::string>& words, app::StartOptions& start, std::string& error);

// The files a replay starts from: the recording's preferences written to the file --prefs names, or
// to a temporary file that goes with this object when none was named; the recording's settings
// always to a temporary file (the defaults when it had none), so that what the replay changes on
// the options screen never reaches the player's own settings.
class ReplayPrefs {
 public:
  ReplayPrefs() = default;
  ReplayPrefs(const ReplayPrefs&) = delete;
  ReplayPrefs& operator=(const ReplayPrefs&) = delete;
  ~ReplayPrefs();
  // Sets start.prefs and start.settings; false with the problem when a file cannot be written.
  bool prepare(const ReplayHeader& header, app::StartOptions& start, std::string& error);

 private:
  bool makeTempDir(std::string& error);
  std::optional<std::filesystem::path> tempDir_;
};

// What `hunt run` and `hunt play` do alike before the game starts: read the script (so that a
// replay's header can pick the build, seed, screen and preferences), and keep what a recording of
// this session needs (the data version, the preference file's bytes at the start).
struct SessionScript {
  std::string text;
  std::optional<std::string> readProblem;  // reported by the start's afterBuild check, in its turn
  std::optional<ReplayHeader> header;      // set when the script is a replay
  ReplayPrefs prefs;
  std::string dataId;
  std::optional<std::string> prefsAtStart;     // the preference file's bytes, when recording
  std::optional<std::string> settingsAtStart;  // the settings file's bytes, when recording

  // False with the problem (a bad command line: exit 2) when a replay's header cannot be applied.
  bool begin(const std::string& script, std::istream& in, app::StartOptions& start, bool recording, std::string& error);
  // Before the first scene: a replay that starts at a scene load gets the world's state there, and the
  // runner counts its frames from there. The problem when the checkpoint cannot be restored.
  std::optional<std::string> restore(WorldHost& world, Runner& runner) const;
};

// The commands of a replay. `dataId` is the data version of the build this run plays.
void addReplayCommands(Runner& runner, std::string dataId);

}  // namespace hunt::runner
