#include <iostream>

#include "app/cli.h"
#include "app/quit_signals.h"
#include "app/window_executable.h"

// Headless: `hunt play ...` becomes the window's own executable (desktop/play_main.cpp), and where
// there is none the command line says the window is not part of this build.
int main(int argc, char** argv) {
  // Stops every subcommand through the game's own quit, which saves; then ends by the signal.
  hunt::app::QuitSignals signals;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "play")
    if (std::optional<int> failed = hunt::app::execWindowExecutable({args.begin() + 1, args.end()})) return *failed;
  hunt::runner::FrontEnds frontEnds;
  frontEnds.playElsewhere = hunt::app::hasWindowExecutable();  // so `hunt --help` lists it as built
  int code = hunt::runner::runCommandLine(args, std::cin, std::cout, frontEnds);
  signals.endProcessIfReceived();
  return code;
}
