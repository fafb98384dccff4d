#pragma once
// The `hunt` command line: `hunt SUBCOMMAND ...`, one entry per subcommand in the table of cli.cpp.
//
//   hunt run [--build main|classic|FILE] [--scene NAME|INDEX] [--prefs FILE] [--fps N] [--seed N]
//            [--screen WxH] [SCRIPT|-]
//   hunt play ...      (the desktop window: runs hunt-play from this executable's folder)

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace hunt::runner {

// Exit codes of `hunt run`.
enum ExitCode : int {
  kExitOk = 0,
  kExitCommandFailed = 1,  // a command found no object, field or component at run time
  kExitBadScript = 2,      // the script (or the command line) is bad; nothing ran
  kExitBadData = 3,        // the build or a scene file is broken
};

// The window's executable, built beside `hunt` where SDL2 and GL are found.
inline constexpr const char* kWindowExecutable = "hunt-play";

// One subcommand: its name, its usage line (nullptr for none) and what runs it with the words after
// its name.
struct Subcommand {
  const char* name;
  const char* usage;
  int (*run)(std::span<const std::string> args, std::istream& in, std::ostream& out);
};

// The usage line of every subcommand that has one, on the diagnostic channel.
void printUsage();

int runCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out);

}  // namespace hunt::runner
