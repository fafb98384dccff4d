#include "app/cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string_view>

#include "app/bot/bot_run.h"
#include "app/run_command.h"
#include "engine/diagnostics.h"

namespace hunt::runner {

namespace {

// The window lives in an executable of its own beside this one, so that a headless run never loads
// SDL2, GL, X11 or the audio libraries. `hunt play ...` becomes that executable, with the same
// standard streams and the same words; its exit code is the command's. Where it was not built (no
// SDL2 or GL development packages), `hunt play` says so and stops like a bad command line.
int playInWindow(std::span<const std::string> args, std::istream&, std::ostream& out) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path window = self.parent_path() / kWindowExecutable;
  if (error || !std::filesystem::is_regular_file(window, error)) {
    writeDiagnosticToStderr("the desktop window is not part of this build (no " + std::string(kWindowExecutable) +
                            " beside hunt)");
    printUsage();
    return kExitBadScript;
  }
  std::vector<std::string> words{window.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  out.flush();
  std::fflush(nullptr);
  ::execv(argv[0], argv.data());
  writeDiagnosticToStderr("cannot start " + window.string() + ": " + std::strerror(errno));
  return kExitBadScript;
}

// A new subcommand is one entry here.
constexpr Subcommand kSubcommands[] = {
    {"run", kRunUsage, runHeadless},
    {"bot", bot::kBotUsage, bot::runBot},
    {"play", nullptr, playInWindow},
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
