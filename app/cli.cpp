#include "app/cli.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/game_start.h"
#include "app/runner.h"
#include "engine/engine.h"
#include "game/game.h"

namespace hunt::runner {

namespace {

struct Options {
  std::string build = "main";
  std::optional<std::string> scene;
  std::optional<std::string> prefs;
  double fps = 60;
  std::uint32_t seed = 1;
  std::string script;  // empty: no script; "-": standard input
};

const char* kUsage =
    "usage: hunt run [--build main|classic|FILE] [--scene NAME|INDEX] [--prefs FILE] [--fps N] [--seed N] "
    "[SCRIPT|-]";

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  if (args.empty() || args[0] != "run") {
    error = args.empty()         ? "no command given"
            : args[0] == "play" ? "the desktop window is not part of this build yet"
                                : "unknown command " + args[0];
    return false;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) return nullptr;
      return &args[++i];
    };
    if (a == "--build" || a == "--scene" || a == "--prefs" || a == "--fps" || a == "--seed") {
      const std::string* v = value();
      if (!v) {
        error = a + " needs a value";
        return false;
      }
      if (a == "--build") o.build = *v;
      if (a == "--scene") o.scene = *v;
      if (a == "--prefs") o.prefs = *v;
      if (a == "--fps") {
        double fps = 0;
        auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), fps);
        if (ec != std::errc{} || end != v->data() + v->size() || !(fps > 0) || !std::isfinite(fps)) {
          error = "--fps needs a positive number";
          return false;
        }
        o.fps = fps;
      }
      if (a == "--seed") {
        std::uint32_t seed = 0;
        auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
        if (ec != std::errc{} || end != v->data() + v->size()) {
          error = "--seed needs a whole number from 0 to 4294967295";
          return false;
        }
        o.seed = seed;
      }
    } else if (a.starts_with("--")) {
      error = "unknown option " + a;
      return false;
    } else if (o.script.empty()) {
      o.script = a;
    } else {
      error = "more than one script given";
      return false;
    }
  }
  return true;
}

bool readScript(const Options& o, std::istream& in, std::string& text) {
  if (o.script.empty()) return true;
  std::ostringstream buffer;
  if (o.script == "-") {
    buffer << in.rdbuf();
  } else {
    std::ifstream file(o.script, std::ios::binary);
    if (!file) return false;
    buffer << file.rdbuf();
  }
  text = buffer.str();
  return true;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
  Options options;
  std::string error;
  if (!parseOptions(args, options, error)) {
    writeDiagnosticToStderr(error);
    writeDiagnosticToStderr(kUsage);
    return kExitBadScript;
  }
  std::string scriptText;
  if (!readScript(options, in, scriptText)) {
    writeDiagnosticToStderr("script " + options.script + " cannot be read");
    return kExitBadScript;
  }
  std::unique_ptr<StartedGame> game = startGame({options.build, options.prefs, options.seed, &out}, error);
  if (!game) {
    writeDiagnosticToStderr(error);
    return kExitBadData;
  }
  World& world = *game->world;

  Runner runner(world, out, options.fps);
  addCoreCommands(runner);
  addAdCommands(runner);
  addViewCommands(runner);
  if (auto problem = runner.prepare(scriptText)) {
    writeDiagnosticToStderr((options.script.empty() ? std::string("script") : options.script) + ":" +
                            std::to_string(problem->line) + ": " + problem->message);
    return kExitBadScript;
  }
  if (!loadFirstScene(world, options.scene)) return kExitBadData;
  bool ok = runner.run();
  out.flush();
  return ok ? kExitOk : kExitCommandFailed;
}

}  // namespace hunt::runner
