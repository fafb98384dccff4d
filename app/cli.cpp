/*
 * Reads the command line, picks one of the subcommands and runs it with the options it was given.
 * Each declare function fills an option table and returns a closure; parsing stores values through
 * the table's handlers, and the closure later runs on the same options object. All subcommands are
 * declared before parsing starts, but only the chosen closure is called. Refusals of options come
 * together in runCommandLine, which prints the reason and the fitting usage lines to standard
 * error and returns an exit code. Help and version go to the output stream instead.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

#include "app/bot/bot_run.h"
#include "app/option_table.h"
#include "app/option_values.h"
#include "app/run_command.h"
#include "engine/diagnostics.h"

#ifndef HUNT_VERSION
// Must be a string literal, since it is joined to "hunt " at compile time below.
#define HUNT_VERSION "0"
#endif

namespace hunt::runner {

namespace {

using CommandRun = std::function<int(std::istream& in, std::ostream& out)>;

// ================================================================================================
// Options several subcommands share
// ================================================================================================

void buildOption(OptionTable& t, std::string& build, const std::string& placeholder = "main|classic|FILE") {
  // The handler keeps a reference to build, which must therefore outlive the parse; the callers
  // pass a member of a shared options object that their closure holds. A handler returns nothing
  // to accept a value, or the text of the problem.
  t.value("--build", placeholder, "main, classic, or the path of a build file (default main)",
          [&build](const std::string& v) -> OptionProblem {
            // Taken as it stands: a wrong name or path is not noticed while parsing.
            build = v;
            return std::nullopt;
          });
}

// A template so that it takes any target a string can be assigned to, whatever type the options of
// a subcommand use for the path.
template <class Path>
void prefsOption(OptionTable& t, Path& prefs) {
  t.value("--prefs", "FILE", "the preference file (default $XDG_DATA_HOME/hunt/prefs.json)",
          [&prefs](const std::string& v) -> OptionProblem {
            prefs = v;
            return std::nullopt;
          });
}

// The default text is for the help only. Without the option settings stays empty, and the code
// that runs the command decides what that means.
void settingsOption(OptionTable& t, std::optional<std::filesystem::path>& settings, const char* defaultText) {
  t.value("--settings", "FILE", std::string("the player's settings file (default ") + defaultText + ")",
          [&settings](const std::string& v) -> OptionProblem {
            settings = v;
            return std::nullopt;
          });
}

void seedOption(OptionTable& t, std::uint32_t& seed) {
  t.value("--seed", "N", "the world's random seed, 0 to 4294967295 (default 1)", [&seed](const std::string& v) -> OptionProblem {
    if (!parseSeed(v, seed)) return kSeedProblem;
    return std::nullopt;
  });
}

// --record FILE and --force, for the subcommands that record and replay sessions.
void recordOptions(OptionTable& t, std::optional<std::string>& record, bool& force) {
  t.value("--record", "FILE", "write the session to FILE as a replay when it ends",
          [&record](const std::string& v) -> OptionProblem {
            record = v;
            return std::nullopt;
          });
  // A flag has no value to refuse, so its handler returns nothing.
  t.flag("--force", "replay a recording of another build or data anyway", [&force] { force = true; });
}

// The top of a number option's range: a frame rate or a turn beyond them would run for ever or
// overflow (a turn of 1e30 degrees a second never settled).
constexpr int kMaxFps = 1000;
constexpr int kMaxTurnRate = 100000;

// The limit of one script is enforced by the table, so the closures need to look only at the first
// element.
void scriptPositional(OptionTable& t, std::vector<std::string>& scripts) {
  t.positionals("script", "SCRIPT|-", "the script to play, - for standard input; without one the game starts and quits",
                scripts, 1, "more than one script given");
}

// ================================================================================================
// The subcommands
// ================================================================================================

CommandRun declareRun(OptionTable& t, const FrontEnds&) {
  // Shared, because this function returns before anything is parsed: the handlers write into the
  // object later, and the returned closure reads it after that and keeps it alive.
  auto o = std::make_shared<RunOptions>();
  auto scripts = std::make_shared<std::vector<std::string>>();
  buildOption(t, o->start.build);
  t.value("--scene", "NAME|INDEX", "start there instead of build index 0", [o](const std::string& v) -> OptionProblem {
    o->start.scene = v;
    return std::nullopt;
  });
  prefsOption(t, o->start.prefs);
  settingsOption(t, o->start.settings, "none: in memory");
  t.value("--fps", "N", "frames per second of the fixed frame time, at most 1000 (default 60)", [o](const std::string& v) -> OptionProblem {
    std::optional<double> fps = parseNumber(v);
    // Written as !(x > 0) so that a NaN is refused as well, which x <= 0 would let through. An
    // infinite value falls to the upper limit in the next check.
    if (!fps || !(*fps > 0)) return "--fps needs a positive number";
    if (*fps > kMaxFps) return "--fps needs a positive number of at most " + std::to_string(kMaxFps) + ", not " + shownValue(v, 40);
    o->fps = *fps;
    return std::nullopt;
  });
  seedOption(t, o->start.seed);
  t.value("--screen", "WxH", "the screen size in pixels (default 1920x1080)", [o](const std::string& v) -> OptionProblem {
    if (!parseSize(v, o->start.displayWidth, o->start.displayHeight, 1))
      return "--screen needs WIDTHxHEIGHT in pixels, for example 1920x1080";
    return std::nullopt;
  });
  recordOptions(t, o->record, o->force);
  scriptPositional(t, *scripts);
  return [o, scripts](std::istream& in, std::ostream& out) {
    // The script can be copied only here, because the list is still empty while the options are
    // being declared. Without one, script keeps its default.
    if (!scripts->empty()) o->script = scripts->front();
    return runHeadless(*o, in, out);
  };
}

CommandRun declarePlay(OptionTable& t, const FrontEnds& frontEnds) {
  auto o = std::make_shared<app::PlayOptions>();
  auto scripts = std::make_shared<std::vector<std::string>>();
  buildOption(t, o->start.build);
  prefsOption(t, o->start.prefs);
  settingsOption(t, o->start.settings, "$XDG_CONFIG_HOME/hunt/settings.json");
  t.value("--size", "WxH", "the window's size in pixels for this run (default 1280x800)",
          [o](const std::string& v) -> OptionProblem {
            // Parsed into locals first, so that a refused size leaves the options as they were.
            int w = 0, h = 0;
            if (!parseSize(v, w, h, 64)) return "--size needs WIDTHxHEIGHT, for example 1280x800";
            o->width = w;
            o->height = h;
            return std::nullopt;
          });
  t.flag("--fullscreen", "start in fullscreen for this run", [o] { o->fullscreen = true; });
  t.value("--vsync", "on|off", "wait for the display's refresh (default on)", [o](const std::string& v) -> OptionProblem {
    // Words such as "true" or "1" are refused, so that the comparison below cannot quietly take
    // them for off.
    if (v != "on" && v != "off") return "--vsync needs on or off";
    o->vsync = v == "on";
    return std::nullopt;
  });
  seedOption(t, o->start.seed);
  t.value("--fps", "N", "at most N frames a second, 1 to 1000 (default: as the display lets it)",
          [o](const std::string& v) -> OptionProblem {
            std::optional<double> fps = parseNumber(v);
            // The lower bound is 1 here, while the run command takes any positive rate such as
            // 0.5. The negated comparison also turns NaN away.
            if (!fps || !(*fps >= 1) || *fps > 1000) return "--fps needs a number of frames a second from 1 to 1000";
            o->maxFps = *fps;
            return std::nullopt;
          });
  recordOptions(t, o->record, o->force);
  t.flag("--record-always", "keep the session as last-session.hunt.gz (gzip) beside the preference file",
         [o] { o->recordAlways = true; });
  scriptPositional(t, *scripts);
  // Copied out of frontEnds, which is a reference, so the closure does not depend on how long the
  // caller's object lives.
  app::PlayFrontEnd play = frontEnds.play;
  return [o, scripts, play](std::istream& in, std::ostream& out) {
    // Tested when the command runs and not when it is declared, so the help and the option checks
    // of play work without a window too.
    if (!play) {
      writeDiagnosticToStderr("the desktop window is not part of this build");
      return static_cast<int>(kExitBadScript);
    }
    if (!scripts->empty()) o->script = scripts->front();
    return play(*o, in, out);
  };
}

CommandRun declareBot(OptionTable& t, const FrontEnds&) {
  auto o = std::make_shared<bot::BotOptions>();
  // The bot's own words for a value it cannot use.
  auto bad = [](const char* name, const std::string& v) { return std::string(name) + " has a bad value: " + v; };
  buildOption(t, o->build, "main");
  // Taken from the game's own count, so the help and the refusal follow when levels are added.
  const std::string levels = std::to_string(game::levelCount());
  t.value("--levels", "A-B", "the levels to play, 1 to " + levels + " (default 1-" + levels + ")",
          [o, levels](const std::string& v) -> OptionProblem {
    if (!bot::parseLevels(v, o->firstLevel, o->lastLevel)) return "--levels needs A-B with 1 <= A <= B <= " + levels;
    return std::nullopt;
  });
  prefsOption(t, o->prefs);
  t.value("--seed", "N", "the world's random seed (default 1)", [o, bad](const std::string& v) -> OptionProblem {
    if (!parseSeed(v, o->seed)) return bad("--seed", v);
    // Drops the end of a range set by --seeds before it, so that a single seed is left to play.
    o->lastSeed.reset();
    return std::nullopt;
  });
  t.value("--seeds", "A-B", "one campaign per seed from A to B, each from the same preference file",
          [o](const std::string& v) -> OptionProblem {
            if (!bot::parseSeeds(v, o->seed, o->lastSeed)) return "--seeds needs A-B with A <= B";
            return std::nullopt;
          });
  t.value("--profile", "expert|casual", "how the bot plays: expert, casual, or both as expert,casual (default expert)",
          [o](const std::string& v) -> OptionProblem {
            if (!bot::parseProfiles(v, o->profiles)) return "--profile needs expert, casual or expert,casual";
            return std::nullopt;
          });
  t.value("--report", "FILE.json", "write the results as JSON", [o](const std::string& v) -> OptionProblem {
    o->reportFile = v;
    return std::nullopt;
  });
  t.value("--chart", "FILE.svg", "draw time and shots per level as SVG", [o](const std::string& v) -> OptionProblem {
    o->chartFile = v;
    return std::nullopt;
  });
  t.value("--fps", "N", "frames per second of the fixed frame time, at most 1000 (default 60)", [o, bad](const std::string& v) -> OptionProblem {
    // The value is parsed straight into the options and checked afterwards. That holds because a
    // refusal ends in an exit code and the closure is not called. Infinity passes the comparison
    // with 0, so it needs the test of its own.
    if (!parseWord(v, o->fps) || !(o->fps > 0) || !std::isfinite(o->fps)) return bad("--fps", v);
    if (o->fps > kMaxFps) return bad("--fps", v) + " (at most " + std::to_string(kMaxFps) + ")";
    return std::nullopt;
  });
  t.value("--turn-rate", "DEG_PER_S", "how fast the bot may turn, at most 100000 degrees a second (default: the profile's, 240 or 120)",
          [o, bad](const std::string& v) -> OptionProblem {
            // A local keeps turnRate unset until a value is accepted; unset is what leaves the
            // choice to the profile.
            float rate = 0;
            if (!parseWord(v, rate) || !(rate > 0) || !std::isfinite(rate)) return bad("--turn-rate", v);
            if (rate > kMaxTurnRate) return bad("--turn-rate", v) + " (at most " + std::to_string(kMaxTurnRate) + ")";
            o->turnRate = rate;
            return std::nullopt;
          });
  return [o](std::istream& in, std::ostream& out) { return bot::runBot(*o, in, out); };
}

// The declare functions share one signature so that the table can hold plain function pointers.
// That is why some of them take front ends they do not use.
struct Subcommand {
  const char* name;
  const char* summary;
  // Declares its options into the table; what runs it once they are read.
  CommandRun (*declare)(OptionTable& table, const FrontEnds& frontEnds);
};

// A new subcommand is one entry here.
constexpr Subcommand kSubcommands[] = {
    {"run", "the game headless at a fixed frame time, driven by a script", declareRun},
    {"play", "the game in a desktop window", declarePlay},
    {"bot", "a bot plays the campaign and reports per level", declareBot},
};

// ================================================================================================
// Parsing
// ================================================================================================

// Help in our own words: the usage line first, then CLI11's option list.
class HelpFormatter : public CLI::Formatter {
 public:
  // The top level app has no parent, so it gets the general line, and a subcommand gets the line
  // built from its own options.
  std::string make_usage(const CLI::App* app, std::string) const override {
    if (app->get_parent()) return usageLine(*app) + "\n";
    return "usage: hunt COMMAND [OPTIONS]   (hunt COMMAND --help tells its options)\n";
  }
};

// The command belongs to the CLI::App that made it and must not outlive it. The table sits behind
// a unique_ptr, so its address stays the same when the vector grows or moves its elements.
struct Declared {
  CLI::App* command;
  std::unique_ptr<OptionTable> table;
  CommandRun run;
};

void printUsageLines(const std::vector<Declared>& commands) {
  for (const Declared& d : commands) writeDiagnosticToStderr(usageLine(*d.command));
}

// "--fps: 1 required N missing" names the option before the colon.
std::string missingValueMessage(const std::string& what) {
  // The text up to the colon is "--fps" in that example, which gives "--fps needs a value".
  // Without a colon the whole text is kept, and a message that does not begin with a dash is
  // passed on unchanged.
  std::string name = what.substr(0, what.find(':'));
  return name.starts_with("-") ? name + " needs a value" : what;
}

}  // namespace

// Returns kExitOk for help and version, kExitBadScript for a command line it refuses, and
// otherwise what the subcommand returns. The steps go from declaring through parsing and choosing
// to checking for stray words; the command runs only when all of them passed.
int runCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   const FrontEnds& frontEnds) {
  CLI::App app("Hunt: a first-person hunting game", "hunt");
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_version_flag("--version", "hunt " HUNT_VERSION);
  // Zero subcommands are allowed here so that the case reaches the code below and gets its own
  // message there. Extras are allowed for the same reason: CLI11 would otherwise throw on an
  // unknown word.
  app.require_subcommand(0, 1);
  app.allow_extras();
  std::vector<Declared> commands;
  for (const Subcommand& s : kSubcommands) {
    std::string summary = s.summary;
    // The note appears only when play can be started neither here nor elsewhere; the subcommand is
    // declared in either case.
    if (std::string_view(s.name) == "play" && !frontEnds.play && !frontEnds.playElsewhere) summary += " (not part of this build)";
    CLI::App* command = app.add_subcommand(s.name, summary);
    // Words the subcommand cannot place are kept instead of thrown, and its table judges them
    // after the parse.
    command->allow_extras();
    auto table = std::make_unique<OptionTable>(*command);
    CommandRun run = s.declare(*table, frontEnds);
    commands.push_back({command, std::move(table), std::move(run)});
  }

  // Points into commands, which must not grow from here on, or the pointer would dangle.
  const Declared* chosen = nullptr;
  // Once a subcommand is known its usage line alone is printed, otherwise those of all
  // subcommands, so chosen has to be set before this is called.
  auto refuse = [&](const std::string& message) {
    writeDiagnosticToStderr(message);
    if (chosen) writeDiagnosticToStderr(usageLine(*chosen->command));
    else printUsageLines(commands);
    return static_cast<int>(kExitBadScript);
  };
  // Needed in the error branches too, since parsing can fail after the subcommand's name was
  // already recognised.
  auto findChosen = [&] {
    for (const Declared& d : commands)
      if (d.command->parsed()) chosen = &d;
  };
  // CLI11 reads the words from the last to the first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The order of the handlers matters: the help, version and mismatch exceptions all derive from
  // ParseError, so its handler has to stand after theirs or it would take them all.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // When a subcommand was named, CLI11 hands this on to it, so "hunt run --help" shows the
    // options of run.
    out << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    return kExitOk;
  } catch (const CLI::ArgumentMismatch& e) {
    findChosen();
    return refuse(missingValueMessage(e.what()));
  } catch (const CLI::ParseError& e) {
    findChosen();
    return refuse(e.what());
  } catch (const OptionRefused& e) {
    findChosen();
    return refuse(e.message);
  }
  findChosen();
  if (!chosen) {
    std::vector<std::string> left = app.remaining();
    return refuse(left.empty() ? "no command given" : "unknown command " + left.front());
  }
  // For "hunt fast run" the word "fast" is left with the top app, so the message names it and the
  // usage line is that of run.
  if (!app.remaining().empty()) {
    // Words before the subcommand's name.
    return refuse("unknown command " + app.remaining().front());
  }
  if (OptionProblem problem = chosen->table->leftovers()) return refuse(*problem);
  // Outside the try block, so an exception from a running command is not reported as a mistake in
  // the options.
  return chosen->run(in, out);
}

}  // namespace hunt::runner
