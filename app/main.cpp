#include <iostream>

#include "app/cli.h"

// Headless: `hunt play` hands over to the window's own executable (desktop/play_main.cpp).
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return hunt::runner::runCommandLine(args, std::cin, std::cout);
}
