#include <iostream>

#include "app/cli.h"
#include "app/quit_signals.h"
#include "desktop/play.h"

// `hunt-play ARGS` is `hunt play ARGS`, read by the same option table: the window, kept out of the
// headless executable so that `hunt run` and `hunt bot` load none of the window's libraries.
int main(int argc, char** argv) {
  // Ctrl-C, a kill or a hang-up closes the window through the game's own quit, which saves.
  hunt::app::QuitSignals signals;
  std::vector<std::string> args{"play"};
  args.insert(args.end(), argv + 1, argv + argc);
  hunt::runner::FrontEnds frontEnds;
  frontEnds.play = hunt::desktop::play;
  int code = hunt::runner::runCommandLine(args, std::cin, std::cout, frontEnds);
  signals.endProcessIfReceived();
  return code;
}
