#include "app/run_command.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/cli.h"
#include "app/gzip_text.h"
#include "app/recorder.h"
#include "app/replay.h"
#include "app/quit_signals.h"
#include "app/runner.h"
#include "app/startup.h"

namespace hunt::runner {

namespace {

// A game may log a line every frame: a short line goes out with its line break in one write.
void writeLogLine(std::ostream& out, std::string_view line) {
  char buffer[128];
  if (line.size() >= sizeof buffer) {
    out << line << '\n';
    return;
  }
  if (!line.empty()) std::memcpy(buffer, line.data(), line.size());
  buffer[line.size()] = '\n';
  out.write(buffer, static_cast<std::streamsize>(line.size() + 1));
}

int exitCodeOf(app::StartFailure failure) {
  switch (failure) {
    case app::StartFailure::None: return kExitOk;
    case app::StartFailure::Refused: return kExitBadScript;
    case app::StartFailure::BadBuild:
    case app::StartFailure::BadScene: return kExitBadData;
  }
  return kExitBadData;
}

}  // namespace

bool flushedOutput(std::ostream& out) {
  errno = 0;
  out.flush();
  if (out) return true;
  // A closed pipe is the reader's choice (`hunt run ... | head -1`); the signal says it all.
  if (app::QuitSignals::received() != SIGPIPE)
    writeDiagnosticToStderr(std::string("standard output could not be written") +
                            (errno ? std::string(": ") + std::strerror(errno) : std::string()));
  return false;
}

std::optional<std::string> readScript(const std::string& script, std::istream& in, std::string& text) {
  if (script.empty()) return std::nullopt;
  std::ifstream file;
  std::istream* source = &in;
  if (script != "-") {
    std::error_code error;
    auto status = std::filesystem::status(script, error);
    if (!std::filesystem::exists(status)) return "does not exist";
    if (std::filesystem::is_directory(status)) return "is a folder, not a script";
    if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
    file.open(script, std::ios::binary);
    if (!file) return "cannot be read";
    source = &file;
  }
  char buffer[1 << 16];
  while (text.size() <= kMaxDataFileBytes && source->read(buffer, sizeof buffer).gcount() > 0)
    text.append(buffer, static_cast<size_t>(source->gcount()));
  if (source->bad()) return "cannot be read";
  if (text.size() > kMaxDataFileBytes) return "is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB";
  if (isGzip(text)) {  // a compressed replay, by its first bytes
    std::string packed = std::move(text);
    return gunzipText(packed, kMaxDataFileBytes, text);
  }
  return std::nullopt;
}

void addScriptCommands(Runner& runner) {
  addCoreCommands(runner);
  addAdCommands(runner);
  addViewCommands(runner);
  addInspectCommands(runner);
}

std::optional<std::string> prepareScript(Runner& runner, const std::string& scriptName, const std::string& text) {
  auto problem = runner.prepare(text);
  if (!problem) return std::nullopt;
  return (scriptName.empty() ? std::string("script") : scriptName) + ":" + std::to_string(problem->line) + ": " +
         problem->message;
}

int runHeadless(RunOptions options, std::istream& in, std::ostream& out) {
  // A replay's header picks the build, seed, screen and preferences, so the script is read first; a
  // problem reading it is said once the build is known good, and the script is checked against the
  // finished world before the first scene: a bad line runs nothing.
  SessionScript script;
  std::string error;
  if (!script.begin(options.script, in, options.start, options.record.has_value(), error)) {
    writeDiagnosticToStderr(error);
    return kExitBadScript;
  }
  // A recorded or replayed session does the window's presentation work too (limbs swing), so that a
  // session recorded in the window and replayed here, or the other way round, digests alike.
  if (script.header || options.record) options.start.drawn = true;
  options.start.afterBuild = [&]() { return script.readProblem; };
  std::optional<Runner> runner;
  std::optional<Recorder> recorder;
  options.start.beforeFirstScene = [&](WorldHost& world) -> std::optional<std::string> {
    runner.emplace(world, out, options.fps);
    addScriptCommands(*runner);
    addPointerCommands(*runner);
    addReplayCommands(*runner, script.dataId);
    runner->setForce(options.force);
    if (auto problem = script.restore(world, *runner)) return problem;
    if (options.record) {
      Recorder::Start start = Recorder::startOf(options.start, script.prefsAtStart, script.dataId);
      if (script.header) start.checkpoint = script.header->checkpoint;
      recorder.emplace(world, std::move(start));
      recordScriptCommands(*runner, *recorder);
      runner->setFrameListener([&recorder](double seconds) { recorder->frameRan(seconds); });
    }
    return prepareScript(*runner, options.script, script.text);
  };
  options.start.log = [&out](std::string_view line) { writeLogLine(out, line); };

  app::Started started = app::startGame(options.start);
  if (!started.session) {
    recorder.reset();
    runner.reset();  // it points into the world that did not start
    if (!started.message.empty()) writeDiagnosticToStderr(started.message);
    return exitCodeOf(started.failure);
  }
  bool ok = runner->run();
  if (recorder && !recorder->save(*options.record, error)) {
    writeDiagnosticToStderr(error);
    ok = false;
  }
  recorder.reset();
  runner.reset();
  const bool brokenData = started.session->world().brokenData().has_value();
  if (!flushedOutput(out)) return kExitCommandFailed;
  if (brokenData) return kExitBadData;
  return ok ? kExitOk : kExitCommandFailed;
}

}  // namespace hunt::runner
