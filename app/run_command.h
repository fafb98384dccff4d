#pragma once
// `hunt run`: the game headless at a fixed frame time, driven by a script of timed input and queries.

#include <iosfwd>
#include <optional>
#include <string>

#include "app/startup.h"

namespace hunt::runner {

// More frames than one command may run: about a year of play at 60 frames a second.
inline constexpr long kMaxFrames = 2147483647L;

struct RunOptions {
  app::StartOptions start;
  double fps = 60;
  std::string script;  // empty: no script; "-": standard input
  std::optional<std::string> record;  // --record FILE: the run is written there as a replay
  bool force = false;                 // --force: a replay of another build or data runs anyway
};

// Reads a script file, or standard input for "-", at most kMaxDataFileBytes of it; nothing to read for
// an empty name. Returns why it cannot be had, if it cannot (a folder, a missing file, too large).
std::optional<std::string> readScript(const std::string& script, std::istream& in, std::string& text);

class Runner;

// The commands every front end's scripts share (input, ads, views, inspection); each front end adds
// its own after these.
void addScriptCommands(Runner& runner);
// Checks the script against the finished world; the problem as "<script>:<line>: <message>", if any.
std::optional<std::string> prepareScript(Runner& runner, const std::string& scriptName, const std::string& text);

// Flushes `out`; false, with a diagnostic, when it could not be written (a full disk, a closed pipe).
bool flushedOutput(std::ostream& out);

// The subcommand, with its options read (app/cli.cpp). Returns the exit code (see cli.h).
int runHeadless(RunOptions options, std::istream& in, std::ostream& out);

}  // namespace hunt::runner
