#pragma once
// The `hunt` command line: `hunt run [--build main|classic|FILE] [--scene NAME|INDEX] [--prefs FILE]
// [--fps N] [--seed N] [--screen WxH] [SCRIPT|-]`.

#include <iosfwd>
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

int runCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out);

}  // namespace hunt::runner
