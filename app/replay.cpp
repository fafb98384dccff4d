/*
 * Takes a recorded session back to its start and plays it again. SessionScript::begin reads the
 * text, takes the header out of it, applies the start options and lays out the preference and
 * settings files; restore then puts the header's checkpoint, if it has one, into the world. The
 * commands registered here let the same text run as a script. Its start, prefs, settings and
 * checkpoint lines do nothing when run, frame steps the world by the recorded times, and digest
 * stops the run at the first difference.
 */
#include "app/replay.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/option_values.h"
#include "app/recorder.h"
#include "app/run_command.h"
#include "app/runner.h"

namespace hunt::runner {

namespace fs = std::filesystem;

namespace {

// A frame longer than this is no frame a window ran (the window bounds its own at 0.1 s).
constexpr double kMaxFrameSeconds = 3600;

// Lower case only, because the digest command compares the texts as they are.
bool isDigestText(const std::string& text) {
  return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char ch) {
           return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
         });
}

std::string versionMismatch(const Command& c, const std::string& dataId) {
  return "recorded by build " + c.arg(2) + " with data " + c.arg(4) + "; this is build " + buildVersion() +
         " with data " + dataId + ", which may play it differently (--force replays it anyway)";
}

}  // namespace

std::string dataVersion(const fs::path& buildFile) {
  // A bare file name has an empty parent path, which cannot be walked, so the current folder is
  // used.
  fs::path root = buildFile.parent_path().empty() ? fs::path(".") : buildFile.parent_path();
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified, and the digest depends on the order of the files.
  std::sort(files.begin(), files.end());
  std::uint64_t digest = digestBytes("");
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each digest feeds the next. The path counts too, so renaming a file changes the result, but
    // it is taken relative to the root, so moving the whole folder does not.
    digest = digestBytes(fs::relative(file, root, error).generic_string(), digest);
    digest = digestBytes(text, digest);
  }
  return formatDigest(digest);
}

std::optional<ReplayHeader> readReplayHeader(std::string_view scriptText) {
  std::optional<ScriptProblem> problem;
  // Most scripts are no replay: their first command says so, and the rest of them is left unread.
  ScriptLine firstLine{0, {}};
  if (!ScriptReader(scriptText).next(firstLine, problem) || firstLine.words[0] != "replay") return std::nullopt;
  std::vector<ScriptLine> lines = splitScript(scriptText, problem);
  if (problem || lines.empty()) return std::nullopt;
  ReplayHeader header;
  const auto& first = lines[0].words;
  // The words are replay, format, build, ID, data, ID, which puts the IDs at 3 and 5; the replay
  // command counts without its verb and finds them at 2 and 4.
  if (first.size() == 6) header.buildId = first[3], header.dataId = first[5];
  auto addLine = [](std::optional<std::string>& file, const std::string& text) {
    // Undoes the recorder's fileLines: the first text starts the content and later ones join with
    // a newline, so a, b and an empty text give "a\nb\n". Without such a line the value stays
    // unset, which means no file.
    file = file ? *file + "\n" + text : text;
  };
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto& w = lines[i].words;
    if (w[0] == "start") {
      header.startOptions.assign(w.begin() + 1, w.end());
    } else if (w[0] == "prefs" && w.size() == 3 && w[1] == "line") {
      addLine(header.prefs, w[2]);
    } else if (w[0] == "settings" && w.size() == 3 && w[1] == "line") {
      addLine(header.settings, w[2]);
    } else if (w[0] == "checkpoint" && w.size() == 3 && w[1] == "line") {
      addLine(header.checkpoint, w[2]);
    } else if (w[0] != "prefs" && w[0] != "settings") {
      // The header ends at the first line of another kind, such as frame; the none lines are
      // passed over.
      break;
    }
  }
  return header;
}

bool applyStartOptions(const std::vector<std::string>& words, app::StartOptions& start, std::string& error) {
  // Words come in pairs: for --seed 7 --screen 800x600, i is 0 and then 2. On failure the pairs
  // before the bad one have already been applied, so the caller must not go on with start.
  for (size_t i = 0; i < words.size(); i += 2) {
    const std::string& option = words[i];
    if (i + 1 >= words.size()) {
      error = option + " needs a value";
      return false;
    }
    const std::string& v = words[i + 1];
    if (option == "--build") {
      start.build = v;
    } else if (option == "--scene") {
      start.scene = v;
    } else if (option == "--seed") {
      if (!parseSeed(v, start.seed)) {
        error = kSeedProblem;
        return false;
      }
    } else if (option == "--screen") {
      if (!parseSize(v, start.displayWidth, start.displayHeight, 1)) {
        error = "--screen needs WIDTHxHEIGHT in pixels";
        return false;
      }
    } else {
      error = "a replay starts with --build, --scene, --seed and --screen, not " + option;
      return false;
    }
  }
  return true;
}

ReplayPrefs::~ReplayPrefs() {
  if (!tempDir_) return;
  std::error_code ignored;
  fs::remove_all(*tempDir_, ignored);
}

bool ReplayPrefs::makeTempDir(std::string& error) {
  static std::atomic<int> serial{0};
  // The process number keeps two processes apart and the serial two replays in one process, as in
  // hunt-replay-4321-0 and hunt-replay-4321-1. The path is set before the folder exists, so the
  // destructor also clears up after a failed attempt.
  tempDir_ = fs::temp_directory_path() / ("hunt-replay-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::error_code made;
  fs::create_directories(*tempDir_, made);
  if (made) error = "cannot make the replay's folder " + tempDir_->string() + ": " + made.message();
  return !made;
}

namespace {

// The file as the recording had it at the start: its content, or no file.
bool writeStartFile(const fs::path& file, const std::optional<std::string>& content, const char* what,
                    std::string& error) {
  if (!content) {
    // An old file has to go, or the game would start with content the recording did not have.
    std::error_code ignored;
    if (fs::is_regular_file(file, ignored)) fs::remove(file, ignored);
    return true;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << *content;
  out.close();
  if (!out) error = std::string("cannot write the replay's ") + what + " to " + file.string();
  return static_cast<bool>(out);
}

}  // namespace

bool ReplayPrefs::prepare(const ReplayHeader& header, app::StartOptions& start, std::string& error) {
  // A replay never plays on the player's own progress unless asked to, nor on their settings.
  if (!makeTempDir(error)) return false;
  // A preference path the caller gave stays, and its file is overwritten or removed to match the
  // recording. The settings path is replaced in every case.
  if (!start.prefs) start.prefs = *tempDir_ / "prefs.json";
  start.settings = *tempDir_ / "settings.json";
  return writeStartFile(*start.prefs, header.prefs, "preferences", error) &&
         writeStartFile(*start.settings, header.settings, "settings", error);
}

bool SessionScript::begin(const std::string& script, std::istream& in, app::StartOptions& start, bool recording,
                          std::string& error) {
  // A script that cannot be read leaves its reason in readProblem and does not by itself make
  // begin return false.
  if (auto problem = readScript(script, in, text)) readProblem = "script " + script + " " + *problem;
  if (!readProblem) header = readReplayHeader(text);
  if (header) {
    if (!applyStartOptions(header->startOptions, start, error)) {
      error = script + ": " + error;
      return false;
    }
    if (!prefs.prepare(*header, start, error)) return false;
  }
  // Comes after the header's options, which may have changed the build.
  if (header || recording) dataId = dataVersion(app::buildFilePath(start.build));
  if (recording) {
    // Read after prepare, so recording while a replay plays captures the files that replay starts
    // with.
    prefsAtStart = Recorder::readPrefsFile(start.prefs ? *start.prefs : defaultPrefsPath());
    if (start.settings) settingsAtStart = Recorder::readPrefsFile(*start.settings);
  }
  return true;
}

std::optional<std::string> SessionScript::restore(WorldHost& world, Runner& runner) const {
  if (!header || !header->checkpoint) return std::nullopt;
  std::string error;
  if (!world.restoreCheckpoint(*header->checkpoint, error)) return error;
  // The runner takes over the world's frame count after the restore; a failing digest reports the
  // runner's number.
  runner.setFrameNumber(world.time().frameCount);
  return std::nullopt;
}

void addReplayCommands(Runner& runner, std::string dataId) {
  using Check = std::function<std::optional<std::string>(const Command&, const Runner&)>;
  auto add = [&](std::vector<std::string> verb, std::string usage, size_t minArgs, size_t maxArgs, Check check,
                 std::function<void(const Command&, Runner&)> run) {
    runner.addCommand({std::move(verb), std::move(usage), minArgs, maxArgs, std::move(check), std::move(run)});
  };

  add({"replay"}, "replay FORMAT build ID data ID", 5, 5,
      [dataId](const Command& c, const Runner& r) -> std::optional<std::string> {
        if (c.arg(1) != "build" || c.arg(3) != "data") return "expected the words build and data";
        if (c.arg(0) != std::to_string(kReplayFormat) && c.arg(0) != "2" && c.arg(0) != "1")
          return "a replay of format " + c.arg(0) + "; this build reads format " + std::to_string(kReplayFormat);
        // Without force a mismatch is refused here; with it the check passes, and the run function
        // reports the same text as a diagnosis.
        if ((c.arg(2) != buildVersion() || c.arg(4) != dataId) && !r.force()) return versionMismatch(c, dataId);
        return std::nullopt;
      },
      [dataId](const Command& c, Runner& r) {
        if (c.arg(2) != buildVersion() || c.arg(4) != dataId) r.world().diagnose("replay: " + versionMismatch(c, dataId));
      });
  // The header's other lines were read before the game started; here they are only checked.
  add({"start"}, "start OPTIONS", 0, 8,
      [](const Command& c, const Runner&) -> std::optional<std::string> {
        // Parsed into a throwaway value: the options took effect in SessionScript::begin, and only
        // the error matters now.
        app::StartOptions scratch;
        std::string error;
        std::vector<std::string> words(c.words.begin() + static_cast<long>(c.argsFrom), c.words.end());
        if (!applyStartOptions(words, scratch, error)) return error;
        return std::nullopt;
      },
      [](const Command&, Runner&) {});
  add({"prefs", "line"}, "prefs line TEXT", 1, 1, nullptr, [](const Command&, Runner&) {});
  add({"prefs", "none"}, "prefs none", 0, 0, nullptr, [](const Command&, Runner&) {});
  add({"settings", "line"}, "settings line TEXT", 1, 1, nullptr, [](const Command&, Runner&) {});
  add({"settings", "none"}, "settings none", 0, 0, nullptr, [](const Command&, Runner&) {});
  add({"checkpoint", "line"}, "checkpoint line TEXT", 1, 1, nullptr, [](const Command&, Runner&) {});

  add({"frame"}, "frame SECONDS [COUNT]", 1, 2,
      [](const Command& c, const Runner&) -> std::optional<std::string> {
        auto seconds = parseNumber(c.arg(0));
        // Written as a negation so that not-a-number is refused as well.
        if (!seconds || !(*seconds > 0) || *seconds > kMaxFrameSeconds)
          return "\"" + c.arg(0) + "\" is not a frame time in seconds (above 0, at most 3600)";
        if (c.argCount() == 2) {
          auto n = parseWhole(c.arg(1));
          if (!n || *n < 1 || *n > kMaxFrames) return "\"" + c.arg(1) + "\" is not a whole number of frames from 1";
        }
        return std::nullopt;
      },
      [](const Command& c, Runner& r) {
        // The check above has parsed both words, so they are taken without a test. frame 0.5 3
        // runs three frames of 0.5 s; without a count it is one frame.
        r.timedFrames(*parseNumber(c.arg(0)), c.argCount() == 2 ? *parseWhole(c.arg(1)) : 1);
      });

  add({"print", "digest"}, "print digest", 0, 0, nullptr,
      [](const Command& c, Runner& r) { r.print(c, formatDigest(stateDigest(r.world()))); });
  add({"digest"}, "digest HEX", 1, 1,
      [](const Command& c, const Runner&) -> std::optional<std::string> {
        if (!isDigestText(c.arg(0))) return "\"" + c.arg(0) + "\" is not 16 hexadecimal digits";
        return std::nullopt;
      },
      [](const Command& c, Runner& r) {
        std::string now = formatDigest(stateDigest(r.world()));
        if (now == c.arg(0)) return;
        char played[32];
        std::snprintf(played, sizeof played, "%.2f", r.world().time().unscaledTime);
        // The lines after this were recorded from a world that no longer matches this one, so the
        // run stops at the first difference.
        r.fail(c, "the replay parted from its recording at frame " + std::to_string(r.frameNumber()) + " (" + played +
                      " s of play): digest " + now +
                      ", the recording has " + c.arg(0));
        r.stopFailed();
      });

  add({"screen"}, "screen WxH", 1, 1,
      [](const Command& c, const Runner&) -> std::optional<std::string> {
        int w = 0, h = 0;
        if (!parseSize(c.arg(0), w, h, 1)) return "\"" + c.arg(0) + "\" is not WIDTHxHEIGHT in pixels";
        return std::nullopt;
      },
      [](const Command& c, Runner& r) {
        Display& d = displayOf(r.world());
        // Parsed straight into the world's display; the check has already accepted the same word,
        // so the result is not tested again.
        parseSize(c.arg(0), d.width, d.height, 1);
      });
}

}  // namespace hunt::runner
