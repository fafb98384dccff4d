#pragma once
// `hunt bot`: plays the campaign headless at a fixed frame time and reports per level.
//
//   hunt bot [--build main] [--levels A-B] [--prefs FILE] [--seed N] [--report FILE.json]
//            [--chart FILE.svg] [--fps N] [--turn-rate DEG_PER_S]

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/progress/levels.h"

namespace hunt::bot {

struct BotOptions {
  std::string build = "main";
  std::optional<std::string> prefs;
  std::uint32_t seed = 1;
  double fps = 60;
  int firstLevel = 1, lastLevel = game::levelCount();
  float turnRate = 240;
  std::optional<std::string> reportFile, chartFile;
};

// "3-7" or "5": the levels to play, within the level catalogue; false for anything else.
bool parseLevels(const std::string& text, int& first, int& last);
// The subcommand, with its options read (app/cli.cpp). Starts the game as every front end does and
// plays; exit code 3 when a scene of the build does not load.
int runBot(const BotOptions& options, std::istream& in, std::ostream& out);
// Plays the campaign in `world` (started at its first scene). Exit code 0 when every level asked
// for was won, 1 otherwise; the table goes to `out`, progress to standard error.
int playCampaign(WorldHost& world, const BotOptions& options, std::ostream& out);

}  // namespace hunt::bot
