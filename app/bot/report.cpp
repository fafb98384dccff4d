#include "app/bot/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace hunt::bot {

namespace {

std::string fixed1(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

double round1(double v) { return std::round(v * 10) / 10; }

}  // namespace

int CampaignReport::won() const {
  return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const LevelResult& r) { return r.won; }));
}

std::string levelLine(const LevelResult& r) {
  return "level " + std::to_string(r.level) + " " + r.region + " " + (r.won ? "won" : "lost on time") + " " +
         fixed1(r.time) + "/" + fixed1(r.limit) + " s, " + std::to_string(r.shots) + " shots, " +
         std::to_string(r.hits) + " hits, " + std::to_string(r.headshots) + " head shots, " +
         std::to_string(r.animals) + " animals";
}

std::string progressLine(int level, double used, double limit, const std::string& animalsLeft, int width) {
  double share = limit > 0 ? std::clamp(used / limit, 0.0, 1.0) : 0;
  int filled = static_cast<int>(share * width);
  return "level " + std::to_string(level) + " [" + std::string(filled, '#') + std::string(width - filled, '.') +
         "] " + fixed1(used) + "/" + fixed1(limit) + " s, " + animalsLeft + " left";
}

void writeTable(std::ostream& out, const CampaignReport& report) {
  char line[160];
  std::snprintf(line, sizeof line, "%5s  %-8s  %-12s  %6s  %5s  %5s  %4s  %5s  %7s\n", "level", "region", "result",
                "time", "limit", "shots", "hits", "heads", "animals");
  out << line;
  int shots = 0, hits = 0, heads = 0, animals = 0;
  double time = 0, limit = 0;
  for (const LevelResult& r : report.levels) {
    std::snprintf(line, sizeof line, "%5d  %-8s  %-12s  %6.1f  %5.0f  %5d  %4d  %5d  %7d\n", r.level,
                  r.region.c_str(), r.won ? "won" : "lost on time", r.time, r.limit, r.shots, r.hits, r.headshots,
                  r.animals);
    out << line;
    shots += r.shots, hits += r.hits, heads += r.headshots, animals += r.animals;
    time += r.time, limit += r.limit;
  }
  std::snprintf(line, sizeof line, "%5s  %-8s  %-12s  %6.1f  %5.0f  %5d  %4d  %5d  %7d\n", "all", "",
                (std::to_string(report.won()) + " won").c_str(), time, limit, shots, hits, heads, animals);
  out << line;
  if (!report.problem.empty()) out << "stopped: " << report.problem << '\n';
}

std::string toJson(const CampaignReport& report) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelResult& r : report.levels) {
    levels.push_back({{"level", r.level}, {"region", r.region}, {"result", r.won ? "won" : "lost on time"},
                      {"time", round1(r.time)}, {"limit", r.limit}, {"shots", r.shots}, {"hits", r.hits},
                      {"headshots", r.headshots}, {"animals", r.animals}});
  }
  nlohmann::ordered_json json = {{"seed", report.seed},
                                 {"levels", levels},
                                 {"won", report.won()},
                                 {"lost", report.lost()},
                                 {"simulated_seconds", round1(report.simulatedSeconds)},
                                 {"wall_seconds", std::round(report.wallSeconds * 1000) / 1000}};
  if (!report.problem.empty()) json["problem"] = report.problem;
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Two bar charts side by side per level: time used inside the limit (red when lost), and hits inside
// shots. A level that nearly runs out shows a bar close to the end of its limit.
std::string toSvg(const CampaignReport& report) {
  const int rowHeight = 22, top = 40, left = 90, barWidth = 320, gap = 60;
  const int height = top + rowHeight * static_cast<int>(report.levels.size()) + 30;
  const int width = left + barWidth * 2 + gap + 40;
  double maxLimit = 1, maxShots = 1;
  for (const LevelResult& r : report.levels) maxLimit = std::max(maxLimit, r.limit), maxShots = std::max<double>(maxShots, r.shots);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#fdfcf7\"/>\n"
      << "<text x=\"" << left << "\" y=\"24\" font-weight=\"bold\">time used / limit (s)</text>\n"
      << "<text x=\"" << left + barWidth + gap << "\" y=\"24\" font-weight=\"bold\">hits / shots</text>\n";
  int y = top;
  for (const LevelResult& r : report.levels) {
    double limitW = r.limit / maxLimit * barWidth, usedW = r.time / maxLimit * barWidth;
    double shotsW = r.shots / maxShots * barWidth, hitsW = r.hits / maxShots * barWidth;
    int x2 = left + barWidth + gap;
    svg << "<text x=\"8\" y=\"" << y + 14 << "\">" << r.level << " " << r.region << "</text>\n"
        << "<rect x=\"" << left << "\" y=\"" << y + 3 << "\" width=\"" << limitW << "\" height=\"14\" fill=\"#ddd\"/>\n"
        << "<rect x=\"" << left << "\" y=\"" << y + 3 << "\" width=\"" << usedW << "\" height=\"14\" fill=\""
        << (r.won ? "#4a7f3b" : "#b3322b") << "\"/>\n"
        << "<rect x=\"" << x2 << "\" y=\"" << y + 3 << "\" width=\"" << shotsW << "\" height=\"14\" fill=\"#ddd\"/>\n"
        << "<rect x=\"" << x2 << "\" y=\"" << y + 3 << "\" width=\"" << hitsW << "\" height=\"14\" fill=\"#3b5f8f\"/>\n"
        << "<text x=\"" << x2 + barWidth + 4 << "\" y=\"" << y + 14 << "\">" << r.hits << "/" << r.shots << "</text>\n";
    y += rowHeight;
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace hunt::bot
