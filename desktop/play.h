#pragma once
// `hunt play [--build main|classic|FILE] [--prefs FILE] [--size WxH] [--fullscreen] [--vsync on|off]
// [--seed N] [SCRIPT|-]`: the game in a desktop window, with the same start-up, frame loop and
// preference store as `hunt run`. A script drives the window as it drives `run`, plus
// `screenshot FILE` and `click-at X Y`; its end (or `quit`) closes the window.

#include <iosfwd>

#include "app/play_options.h"

namespace hunt::desktop {

// The subcommand, with its options read (app/cli.cpp). Returns the exit code (see app/cli.h).
int play(const app::PlayOptions& options, std::istream& in, std::ostream& out);

}  // namespace hunt::desktop
