#include <iostream>

#include "desktop/play.h"

// `hunt-play ARGS` is `hunt play ARGS`: the window, kept out of the headless executable so that
// `hunt run` and `hunt bot` load none of the window's libraries.
int main(int argc, char** argv) {
  std::vector<std::string> args{"play"};
  args.insert(args.end(), argv + 1, argv + argc);
  return hunt::desktop::playCommandLine(args, std::cin, std::cout);
}
