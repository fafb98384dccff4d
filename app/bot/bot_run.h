#pragma once
// `hunt bot`: plays the campaign headless at a fixed frame time and reports per level.
//
//   hunt bot [--build main] [--levels A-B] [--prefs FILE] [--seed N] [--report FILE.json]
//            [--chart FILE.svg] [--fps N] [--turn-rate DEG_PER_S]

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/progress/levels.h"

namespace hunt::bot {

inline constexpr const char* kBotUsage =
    "usage: hunt bot [--build main] [--levels A-B] [--prefs FILE] [--seed N] [--report FILE.json] "
    "[--chart FILE.svg] [--fps N] [--turn-rate DEG_PER_S]";

struct BotOptions {
  std::string build = "main";
  std::optional<std::string> prefs;
  std::uint32_t seed = 1;
  double fps = 60;
  int firstLevel = 1, lastLevel = game::levelCount();
  float turnRate = 240;
  std::optional<std::string> reportFile, chartFile;
};

// Parses the words after "bot"; false with `error` set on a bad option.
bool parseBotOptions(std::span<const std::string> args, BotOptions& options, std::string& error);
// The subcommand: `args` are the words after "bot". Starts the game as every front end does and plays.
int runBot(std::span<const std::string> args, std::istream& in, std::ostream& out);
// Plays the campaign in `world` (started at its first scene). Exit code 0 when every level asked
// for was won, 1 otherwise; the table goes to `out`, progress to standard error.
int playCampaign(WorldHost& world, const BotOptions& options, std::ostream& out);

}  // namespace hunt::bot
