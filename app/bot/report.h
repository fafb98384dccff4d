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
  std::vector<LevelResult> levels;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  std::string problem;  // why the campaign stopped early, or empty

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

}  // namespace hunt::bot
