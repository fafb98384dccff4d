#include <iostream>

#include "app/cli.h"
#include "app/quit_signals.h"
#ifdef HUNT_HAVE_DESKTOP
#include "desktop/play.h"
#endif

int main(int argc, char** argv) {
  // Stops every subcommand through the game's own quit, which saves; then ends by the signal.
  hunt::app::QuitSignals signals;
  std::vector<std::string> args(argv + 1, argv + argc);
  hunt::runner::FrontEnds frontEnds;
#ifdef HUNT_HAVE_DESKTOP
  frontEnds.play = hunt::desktop::play;
#endif
  int code = hunt::runner::runCommandLine(args, std::cin, std::cout, frontEnds);
  signals.endProcessIfReceived();
  return code;
}
