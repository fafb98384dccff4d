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
};

// The front end that opens the window for these options; its exit code (see app/cli.h).
using PlayFrontEnd = int (*)(const PlayOptions& options, std::istream& in, std::ostream& out);

}  // namespace hunt::app
