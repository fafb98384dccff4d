/*
 * Turns campaign results into text: fixed-width tables, JSON and SVG, for one campaign or for
 * several compared. A single report goes straight from its levels to writeTable, toJson or toSvg.
 * A set of reports first passes through balanceOf, which groups the level results by profile and
 * level; the comparing table, the JSON balance and the comparing chart are drawn from those
 * groups. The functions share no state and leave the reports unchanged, so they need no order of
 * calls. Both toJson overloads build a campaign with jsonOf, so it reads alike in either file.
 */
#include "app/bot/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <map>
#include <sstream>
#include <tuple>

namespace hunt::bot {

namespace {

// std::to_string would print six decimals, so snprintf does the rounding to one: 41.26 becomes
// "41.3". Text past 31 characters would be cut, not overflow the buffer.
std::string fixed1(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Rounds the number itself, for JSON, where the value must stay a number: 41.26 * 10 = 412.6,
// rounded to 413, gives 41.3.
double round1(double v) { return std::round(v * 10) / 10; }

}  // namespace

// A retry is an entry of its own in levels, so a level lost at first and won on the second try
// adds one here and one to lost().
int CampaignReport::won() const {
  return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const LevelResult& r) { return r.won; }));
}

std::string levelLine(const LevelResult& r) {
  return "level " + std::to_string(r.level) + " " + r.region + " " + (r.won ? "won" : "lost on time") + " " +
         fixed1(r.time) + "/" + fixed1(r.limit) + " s, " + std::to_string(r.shots) + " shots, " +
         std::to_string(r.hits) + " hits, " + std::to_string(r.headshots) + " head shots, " +
         std::to_string(r.animals) + " animals";
}

// With used 30, limit 80 and width 20 the share is 0.375, so 7 '#' and 13 '.' are drawn. The width
// must not be negative, as it becomes a string length.
std::string progressLine(int level, double used, double limit, const std::string& animalsLeft, int width) {
  // The clamp keeps filled between 0 and width, so neither string below gets a negative length
  // when the time runs past the limit. A limit of 0 gives an empty bar, not a division by zero.
  double share = limit > 0 ? std::clamp(used / limit, 0.0, 1.0) : 0;
  int filled = static_cast<int>(share * width);
  return "level " + std::to_string(level) + " [" + std::string(filled, '#') + std::string(width - filled, '.') +
         "] " + fixed1(used) + "/" + fixed1(limit) + " s, " + animalsLeft + " left";
}

void writeTable(std::ostream& out, const CampaignReport& report) {
  // snprintf cuts a row that does not fit, its newline included, so a new or wider column has to
  // stay within this size. The header, the rows and the total repeat the same widths and must be
  // changed together.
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
    // The totals add up all entries, retries included, so the last row can cover more tries than
    // there are levels.
    shots += r.shots, hits += r.hits, heads += r.headshots, animals += r.animals;
    time += r.time, limit += r.limit;
  }
  // The level column holds the word "all" here, hence %5s where the rows use %5d. The result
  // column carries the number of wins.
  std::snprintf(line, sizeof line, "%5s  %-8s  %-12s  %6.1f  %5.0f  %5d  %4d  %5d  %7d\n", "all", "",
                (std::to_string(report.won()) + " won").c_str(), time, limit, shots, hits, heads, animals);
  out << line;
  if (!report.problem.empty()) out << "stopped: " << report.problem << '\n';
}

namespace {

// The ordered_json type keeps the keys in the order written here, where plain json would sort them
// by name. Measured times and distances are rounded to one decimal, while the limit goes out as it
// is.
nlohmann::ordered_json jsonOf(const CampaignReport& report) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelResult& r : report.levels) {
    levels.push_back({{"level", r.level}, {"region", r.region}, {"result", r.won ? "won" : "lost on time"},
                      {"time", round1(r.time)}, {"limit", r.limit}, {"shots", r.shots}, {"hits", r.hits},
                      {"headshots", r.headshots}, {"animals", r.animals}, {"walked", round1(r.walked)},
                      {"farthest", round1(r.farthest)}, {"retry", r.retry}});
  }
  nlohmann::ordered_json json = {{"seed", report.seed},
                                 {"profile", report.profile},
                                 {"levels", levels},
                                 {"won", report.won()},
                                 {"lost", report.lost()},
                                 {"simulated_seconds", round1(report.simulatedSeconds)},
                                 {"peak_turn_rate", round1(report.peakTurnRate)},
                                 {"wall_seconds", std::round(report.wallSeconds * 1000) / 1000}};
  // The key is left out when nothing stopped the campaign, so a reader must test for its presence.
  if (!report.problem.empty()) json["problem"] = report.problem;
  return json;
}

std::string dump(const nlohmann::ordered_json& json) {
  // Bytes that are not valid UTF-8, say in a problem text, are written as the replacement
  // character; the library's default handler would throw and lose the whole report. Valid
  // non-ASCII text stays unescaped.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Takes a copy because it sorts, so the caller's order is kept. For 0.2, 0.9, 0.4, 0.6 the sorted
// middle pair is 0.4 and 0.6, which gives 0.5; an odd count gives the middle value itself.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

std::string toJson(const CampaignReport& report) { return dump(jsonOf(report)); }

// First tries fill rows and set runs, the shares and the walked distance; retries can only add
// wins. Say three seeds play level 4, one wins at once and one of the two losers wins its retry:
// won is 2 and runs is 3, while both losers still count a share of 1.
std::vector<LevelBalance> balanceOf(const std::vector<CampaignReport>& runs) {
  struct Key {
    std::string profile;
    int level;
    bool operator<(const Key& o) const { return std::tie(profile, level) < std::tie(o.profile, o.level); }
  };
  std::vector<std::string> order;  // profiles as they first come
  // The pointers lead into runs, which must not change while they are in use. An entry comes into
  // being with its first push_back, so no list is empty and front() and min_element below are
  // valid.
  std::map<Key, std::vector<const LevelResult*>> rows;
  std::map<Key, int> retriedWins;
  for (const CampaignReport& run : runs) {
    if (std::find(order.begin(), order.end(), run.profile) == order.end()) order.push_back(run.profile);
    // The share of the limit is the first try's; a level counts as won when either try won it.
    for (const LevelResult& r : run.levels)
      if (!r.retry) rows[{run.profile, r.level}].push_back(&r);
      else if (r.won) retriedWins[{run.profile, r.level}]++;
  }
  std::vector<LevelBalance> out;
  // The map sorts profiles by name, so walking order outside it restores the order in which they
  // first came, with the levels ascending inside each profile.
  for (const std::string& profile : order)
    for (const auto& [key, results] : rows) {
      if (key.profile != profile) continue;
      LevelBalance b{profile, key.level, results.front()->region};
      std::vector<double> shares, walked;
      for (const LevelResult* r : results) {
        // A loss counts as the whole limit whatever its time says, so losing never looks better
        // than a slow win. A win without a positive limit also gets 1, which avoids dividing by
        // zero.
        shares.push_back(r->won && r->limit > 0 ? std::clamp(r->time / r->limit, 0.0, 1.0) : 1.0);
        walked.push_back(r->walked);
        b.won += r->won ? 1 : 0;
      }
      // Adds to won but not to runs, so won stays within runs as long as a level is retried once,
      // after a lost first try. A key without retried wins reads as 0.
      b.won += retriedWins[key];
      b.runs = static_cast<int>(results.size());
      b.median = median(shares);
      b.lowest = *std::min_element(shares.begin(), shares.end());
      b.highest = *std::max_element(shares.begin(), shares.end());
      b.medianWalked = median(walked);
      out.push_back(b);
    }
  return out;
}

void writeBalanceTable(std::ostream& out, const std::vector<LevelBalance>& balance) {
  char line[160];
  std::snprintf(line, sizeof line, "%-7s  %5s  %-8s  %6s  %11s  %6s  %6s\n", "profile", "level", "region", "median",
                "range", "won", "walked");
  out << line;
  for (const LevelBalance& b : balance) {
    // Shares are held from 0 to 1 and turned into percent here, so 0.62 prints as 62%.
    std::snprintf(line, sizeof line, "%-7s  %5d  %-8s  %5.0f%%  %4.0f-%4.0f%%  %2d/%-3d  %6.0f\n", b.profile.c_str(), b.level,
                  b.region.c_str(), b.median * 100, b.lowest * 100, b.highest * 100, b.won, b.runs, b.medianWalked);
    out << line;
  }
}

std::string toJson(const std::vector<CampaignReport>& runs) {
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const CampaignReport& run : runs) all.push_back(jsonOf(run));
  nlohmann::ordered_json balance = nlohmann::ordered_json::array();
  for (const LevelBalance& b : balanceOf(runs))
    balance.push_back({{"profile", b.profile}, {"level", b.level}, {"region", b.region},
                       {"median_share", std::round(b.median * 1000) / 1000}, {"lowest_share", std::round(b.lowest * 1000) / 1000},
                       {"highest_share", std::round(b.highest * 1000) / 1000}, {"won", b.won}, {"runs", b.runs},
                       {"median_walked", round1(b.medianWalked)}});
  return dump({{"runs", all}, {"balance", balance}});
}

// One row per level; per profile a bar from the lowest to the highest share of the limit over the
// seeds and a mark at the median, the profiles side by side in their own colours.
std::string toSvg(const std::vector<CampaignReport>& runs) {
  // The chart holds first-try shares, as balanceOf makes them, and draws no bars when there are no
  // runs.
  const std::vector<LevelBalance> balance = balanceOf(runs);
  std::vector<std::string> profiles;
  std::vector<int> levels;
  for (const LevelBalance& b : balance) {
    if (std::find(profiles.begin(), profiles.end(), b.profile) == profiles.end()) profiles.push_back(b.profile);
    if (std::find(levels.begin(), levels.end(), b.level) == levels.end()) levels.push_back(b.level);
  }
  // The balance comes grouped by profile, and a later profile may bring levels the first one did
  // not play, so the rows need sorting of their own.
  std::sort(levels.begin(), levels.end());
  const char* colours[] = {"#3b5f8f", "#c0762b", "#4a7f3b", "#8f3b6f"};
  // Each profile takes a lane of 12 pixels in a row, plus 10 of spacing: two profiles make rows of
  // 34, and ten levels a chart of 56 + 340 + 30 = 426 pixels in height.
  const int rowHeight = 10 + 12 * static_cast<int>(profiles.size()), top = 56, left = 110, barWidth = 500;
  const int height = top + rowHeight * static_cast<int>(levels.size()) + 30, width = left + barWidth + 40;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fdfcf7\"/>\n"
      << "<text x=\"" << left << "\" y=\"20\" font-weight=\"bold\">share of the time limit used: median and range over the seeds</text>\n";
  for (size_t p = 0; p < profiles.size(); ++p)
    svg << "<rect x=\"" << left + 140 * p << "\" y=\"30\" width=\"12\" height=\"10\" fill=\"" << colours[p % 4]
        << "\"/><text x=\"" << left + 140 * p + 16 << "\" y=\"39\">" << profiles[p] << "</text>\n";
  // The grid uses the same scale as the bars, so a share of 0.25 falls on the 25% line at 110 +
  // 125 = 235.
  for (int tick = 0; tick <= 100; tick += 25) {
    double x = left + barWidth * tick / 100.0;
    svg << "<line x1=\"" << x << "\" y1=\"" << top - 4 << "\" x2=\"" << x << "\" y2=\"" << height - 24
        << "\" stroke=\"#ddd\"/><text x=\"" << x - 10 << "\" y=\"" << height - 10 << "\">" << tick << "%</text>\n";
  }
  for (size_t row = 0; row < levels.size(); ++row) {
    const int y = top + rowHeight * static_cast<int>(row);
    for (const LevelBalance& b : balance) {
      if (b.level != levels[row]) continue;
      if (b.profile == profiles.front())
        svg << "<text x=\"8\" y=\"" << y + 12 << "\">" << b.level << " " << b.region << "</text>\n";
      // The place in profiles picks both the lane and the colour, which must agree with the legend
      // above. Colours repeat from the fifth profile on.
      const size_t p = static_cast<size_t>(std::find(profiles.begin(), profiles.end(), b.profile) - profiles.begin());
      const int by = y + 4 + 12 * static_cast<int>(p);
      const char* colour = colours[p % 4];
      // With a single seed lowest equals highest, and the minimum width of one pixel keeps the bar
      // visible. The median mark is 3 pixels wide and set back by 1.5 to centre it: a median of
      // 0.5 spans 358.5 to 361.5.
      svg << "<rect x=\"" << left + barWidth * b.lowest << "\" y=\"" << by << "\" width=\""
          << std::max(1.0, barWidth * (b.highest - b.lowest)) << "\" height=\"8\" fill=\"" << colour
          << "\" opacity=\"0.45\"/>\n<rect x=\"" << left + barWidth * b.median - 1.5 << "\" y=\"" << by - 2
          << "\" width=\"3\" height=\"12\" fill=\"" << colour << "\"/>\n";
      if (b.won < b.runs)
        svg << "<text x=\"" << left + barWidth + 4 << "\" y=\"" << by + 8 << "\" fill=\"#b3322b\">" << b.runs - b.won
            << " lost</text>\n";
    }
  }
  svg << "</svg>\n";
  return svg.str();
}

// Two bar charts side by side per level: time used inside the limit (red when lost), and hits inside
// shots. A level that nearly runs out shows a bar close to the end of its limit.
std::string toSvg(const CampaignReport& report) {
  const int rowHeight = 22, top = 40, left = 90, barWidth = 320, gap = 60;
  const int height = top + rowHeight * static_cast<int>(report.levels.size()) + 30;
  const int width = left + barWidth * 2 + gap + 40;
  // Starting at 1 keeps the divisions below valid when there are no levels, no shots or limits of
  // 0.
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
    // All rows share the scale of the longest limit, so bars compare between levels: with a
    // longest limit of 80, a level of 60 with 30 used draws 240 and 120 pixels. The time is not
    // clamped, so one above its limit reaches past the grey bar.
    double limitW = r.limit / maxLimit * barWidth, usedW = r.time / maxLimit * barWidth;
    double shotsW = r.shots / maxShots * barWidth, hitsW = r.hits / maxShots * barWidth;
    int x2 = left + barWidth + gap;
    // SVG paints in document order, so the grey bar for the limit or the shots must come before
    // the coloured one that lies on it.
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
