#include "app/cli.h"

#include <string_view>

#include "app/bot/bot_run.h"
#include "app/run_command.h"
#include "engine/diagnostics.h"

namespace hunt::runner {

namespace {

// Until the desktop front end is built, `hunt play` says so and stops like a bad command line.
int playNotBuilt(std::span<const std::string>, std::istream&, std::ostream&) {
  writeDiagnosticToStderr("the desktop window is not part of this build yet");
  printUsage();
  return kExitBadScript;
}

// A new subcommand is one entry here.
constexpr Subcommand kSubcommands[] = {
    {"run", kRunUsage, runHeadless},
    {"bot", bot::kBotUsage, bot::runBot},
    {"play", nullptr, playNotBuilt},
};

}  // namespace


void printUsage() {
  for (const Subcommand& s : kSubcommands)
    if (s.usage) writeDiagnosticToStderr(s.usage);
}

int runCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
  if (args.empty()) {
    writeDiagnosticToStderr("no command given");
    printUsage();
    return kExitBadScript;
  }
  for (const Subcommand& s : kSubcommands)
    if (args[0] == s.name) return s.run(std::span<const std::string>(args).subspan(1), in, out);
  writeDiagnosticToStderr("unknown command " + args[0]);
  printUsage();
  return kExitBadScript;
}

}  // namespace hunt::runner
