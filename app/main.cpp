#include <iostream>

#include "app/cli.h"
#ifdef HUNT_HAVE_DESKTOP
#include "desktop/play.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  hunt::runner::FrontEnds frontEnds;
#ifdef HUNT_HAVE_DESKTOP
  frontEnds.play = hunt::desktop::play;
#endif
  return hunt::runner::runCommandLine(args, std::cin, std::cout, frontEnds);
}
