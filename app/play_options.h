#pragma once
// What `hunt play` is asked for on its command line. Kept apart from the window itself so the command
// line (and its --help) is the same in a build without the window, and in whatever executable opens it.

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/startup.h"

namespace hunt::app {

struct PlayOptions {
  StartOptions start;
  // Each given only when the command line says so; otherwise the player's own setting holds.
  std::optional<int> width, height;
  std::optional<bool> fullscreen, vsync;
  std::string script;  // empty: no script; "-": standard input
  double maxFps = 0;                  // --fps N: at most N frames a second; 0 for no bound
  std::optional<std::string> record;  // --record FILE: the session is written there as a replay
  bool recordAlways = false;          // --record-always: last-session.hunt.gz beside the preference file
  bool force = false;                 // --force: a replay of another build or data runs anyway
};

// The front end that opens the window for these options; its exit code (see app/cli.h).
using PlayFrontEnd = int (*)(const PlayOptions& options, std::istream& in, std::ostream& out);

}  // namespace hunt::app
