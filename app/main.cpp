#include <iostream>

#include "app/cli.h"
#ifdef HUNT_HAVE_DESKTOP
#include "desktop/play.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef HUNT_HAVE_DESKTOP
  if (!args.empty() && args[0] == "play") return hunt::desktop::playCommandLine(args, std::cin, std::cout);
#endif
  return hunt::runner::runCommandLine(args, std::cin, std::cout);
}
