#pragma once
// The `hunt` command line: `hunt SUBCOMMAND [OPTIONS]`, one entry per subcommand in the table of
// cli.cpp, each with its options declared once (app/option_table.h). Every subcommand answers
// --help; `hunt --help` lists them and `hunt --version` says the version.
//
//   hunt run  [--build main|classic|FILE] [--scene NAME|INDEX] [--prefs FILE] [--fps N] [--seed N]
//             [--screen WxH] [SCRIPT|-]
//   hunt play [--build main|classic|FILE] [--prefs FILE] [--size WxH] [--fullscreen] [--vsync on|off]
//             [--seed N] [SCRIPT|-]                      (the window; only where it is built)
//   hunt bot  [--build main] [--levels A-B] [--prefs FILE] [--seed N] [--report FILE.json]
//             [--chart FILE.svg] [--fps N] [--turn-rate DEG_PER_S]

#include <iosfwd>
#include <string>
#include <vector>

#include "app/play_options.h"

namespace hunt::runner {

// Exit codes of every subcommand.
enum ExitCode : int {
  kExitOk = 0,
  kExitCommandFailed = 1,  // a command found no object, field or component at run time
  kExitBadScript = 2,      // the script (or the command line) is bad; nothing ran
  kExitBadData = 3,        // the build or a scene file is broken
};

// The front ends this executable was built with; a missing one is listed and says it is not built.
struct FrontEnds {
  app::PlayFrontEnd play = nullptr;
  // The window is an executable of its own beside this one (`hunt play` becomes it before parsing).
  bool playElsewhere = false;
};

// `args` are the words after the executable's name.
int runCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   const FrontEnds& frontEnds = {});

}  // namespace hunt::runner
