#pragma once
// `hunt bot`: plays the campaign headless at a fixed frame time and reports per level.
//
//   hunt bot [--build main] [--levels A-B] [--prefs FILE] [--seed N | --seeds A-B]
//            [--profile expert|casual[,...]] [--report FILE.json] [--chart FILE.svg] [--fps N]
//            [--turn-rate DEG_PER_S]
//
// One profile and one seed play on the preference file as it is, as a player would. Several seeds or
// profiles play one campaign each, every one from the same start: a copy of the preference file as it
// was before the first (an empty store without --prefs), and report the balance over them.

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
  std::optional<std::uint32_t> lastSeed;  // --seeds: from `seed` to this one
  std::vector<std::string> profiles{"expert"};
  std::optional<float> turnRate;  // instead of the profile's own
  std::optional<std::string> reportFile, chartFile;

  bool several() const { return profiles.size() > 1 || lastSeed.has_value(); }
};

// "expert", "casual" or both, comma-separated; false for an unknown name.
bool parseProfiles(const std::string& text, std::vector<std::string>& profiles);
// "1-6" or "3".
bool parseSeeds(const std::string& text, std::uint32_t& first, std::optional<std::uint32_t>& last);

// "3-7" or "5": the levels to play, within the level catalogue; false for anything else.
bool parseLevels(const std::string& text, int& first, int& last);
// The subcommand, with its options read (app/cli.cpp). Starts the game as every front end does and
// plays; exit code 3 when a scene of the build does not load.
int runBot(const BotOptions& options, std::istream& in, std::ostream& out);
// Plays the campaign in `world` (started at its first scene) with one profile; the table goes to
// `out`, progress to standard error.
struct CampaignReport;
CampaignReport playCampaign(WorldHost& world, const BotOptions& options, const std::string& profile,
                            std::uint32_t seed, std::ostream& out);

}  // namespace hunt::bot
