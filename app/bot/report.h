#pragma once
// The campaign report: a progress line while it runs, the table at the end, the JSON file and the
// SVG chart of time used against the limit and shots against hits.

#include <ostream>
#include <string>
#include <vector>

#include "app/bot/campaign.h"

namespace hunt::bot {

struct CampaignReport {
  std::uint32_t seed = 1;
  std::string profile = "expert";
  double peakTurnRate = 0;  // degrees a second, the fastest the view turned in a hunt
  std::vector<LevelResult> levels;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  std::string problem;  // why the campaign stopped early, or empty
  bool brokenData = false;  // a scene did not load

  int won() const;
  int lost() const { return static_cast<int>(levels.size()) - won(); }
};

// One line for a finished level: "level 3 Jungle won 41.2/80 s, 5 shots, 4 hits, 1 head shot, 3 animals".
std::string levelLine(const LevelResult& r);
// The live line of a terminal progress bar: level, time used, animals left.
std::string progressLine(int level, double used, double limit, const std::string& animalsLeft, int width);
void writeTable(std::ostream& out, const CampaignReport& report);
std::string toJson(const CampaignReport& report);
std::string toSvg(const CampaignReport& report);

// Several campaigns (profiles times seeds): per profile and level, the share of the limit used,
// its median, lowest and highest over the seeds, and how many seeds won it.
struct LevelBalance {
  std::string profile;
  int level = 0;
  std::string region;
  double median = 0, lowest = 0, highest = 0;  // shares of the limit, 0 to 1; a lost level counts 1
  int won = 0, runs = 0;
  double medianWalked = 0;
};
std::vector<LevelBalance> balanceOf(const std::vector<CampaignReport>& runs);
void writeBalanceTable(std::ostream& out, const std::vector<LevelBalance>& balance);
// {"runs": [each campaign as toJson writes it], "balance": [...]}
std::string toJson(const std::vector<CampaignReport>& runs);
// Per level, each profile's median share of the limit with its range over the seeds, side by side.
std::string toSvg(const std::vector<CampaignReport>& runs);

}  // namespace hunt::bot
