// The web page's entry: page.js calls main once the saved games are read from the browser's storage
// and, for ?script=PATH, once the script is fetched.
//
//   main --build main|classic [--seed N] [--script FILE]
//
// With a script the page runs it as `hunt run` does, at the same fixed frame time, and sets the
// page's title to "hunt: exit N"; without one the game plays in the canvas until it quits.

#include <emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/option_values.h"
#include "app/run_command.h"
#include "web/page_session.h"

namespace {

struct PageArgs {
  std::string build = "main";
  std::string seed;
  std::string script;  // the fetched script in the page's file system
};

bool parseArgs(const std::vector<std::string>& args, PageArgs& page) {
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string& a = args[i];
    const std::string& v = args[i + 1];
    if (a == "--build") page.build = v;
    else if (a == "--seed") page.seed = v;
    else if (a == "--script") page.script = v;
    else return false;
  }
  return args.size() % 2 == 0;
}

void setExitTitle(int code) {
  EM_ASM({ document.title = "hunt: exit " + $0; }, code);
}

// The runner of `hunt run` on the fetched script, with a fresh preference file of its own so a
// script never touches the player's saved games. Its output reaches the console line by line.
int runScript(const PageArgs& page) {
  hunt::runner::RunOptions options;
  options.start.build = page.build;
  options.start.prefs = "/tmp/script-prefs.json";
  if (!page.seed.empty() && !hunt::runner::parseSeed(page.seed, options.start.seed)) {
    std::cerr << "hunt: " << hunt::runner::kSeedProblem << "\n";
    return hunt::runner::kExitBadScript;
  }
  options.script = page.script;
  int code = hunt::runner::runHeadless(std::move(options), std::cin, std::cout);
  std::cout.flush();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  PageArgs page;
  if (!parseArgs(args, page) || (page.build != "main" && page.build != "classic")) {
    std::cerr << "hunt: the page takes build=main or build=classic, seed=N and script=PATH\n";
    setExitTitle(hunt::runner::kExitBadScript);
    return hunt::runner::kExitBadScript;
  }
  if (!page.script.empty()) {
    int code = runScript(page);
    setExitTitle(code);
    return code;
  }
  return hunt::web::startPage(page.build, page.seed);
}
