#pragma once
// `hunt run`: the game headless at a fixed frame time, driven by a script of timed input and queries.

#include <iosfwd>
#include <span>
#include <string>

namespace hunt::runner {

inline constexpr const char* kRunUsage =
    "usage: hunt run [--build main|classic|FILE] [--scene NAME|INDEX] [--prefs FILE] [--fps N] [--seed N] "
    "[--screen WxH] [SCRIPT|-]";

// `args` are the words after "run". Returns the exit code (see cli.h).
int runHeadless(std::span<const std::string> args, std::istream& in, std::ostream& out);

}  // namespace hunt::runner
