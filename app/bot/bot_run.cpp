/*
 * Starts a game session, lets the campaign play it at a fixed time step and turns the results into
 * a table, optional files and an exit code. Each pass of the loop has the campaign choose its
 * input, then steps the world, then shows progress. The loop ends when the campaign finishes, the
 * world asks to quit, a quit signal arrives or a scene fails to load. The report is written in all
 * these cases, so the levels finished until then are kept.
 */
#include "app/bot/bot_run.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

#include "app/bot/campaign.h"
#include "app/bot/report.h"
#include "app/cli.h"
#include "app/option_values.h"
#include "app/quit_signals.h"
#include "app/startup.h"

namespace hunt::bot {

namespace {

// Replaces what the file held. A path that cannot be opened leaves the stream failed, so nothing
// is written and the result is false.
bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

// A terminal gets a live bar; a pipe or a file gets one plain line per finished level.
class Progress {
 public:
  // Tests standard error, where the progress goes, so redirecting the table on standard output
  // does not turn the bar off.
  Progress() : terminal_(::isatty(STDERR_FILENO) == 1) {}
  void frame(const Campaign& c) {
    // The order matters: frames are counted only on a terminal with a level in play. Every 15th
    // one redraws, which at 60 fps is once per quarter second of game time.
    if (!terminal_ || !c.current() || ++frames_ % 15 != 0) return;
    const LevelResult& r = *c.current();
    std::string left = c.animalsLeft().value_or("?");
    std::cerr << "\r" << progressLine(r.level, r.time, r.limit, left, 30) << "\x1b[K" << std::flush;
  }
  void levelDone(const LevelResult& r) {
    // Wipes the live bar first, so the finished level's line does not run into its remains.
    if (terminal_) std::cerr << "\r\x1b[K";
    std::cerr << levelLine(r) << '\n';
  }

 private:
  bool terminal_;
  long frames_ = 0;
};

}  // namespace

bool parseLevels(const std::string& text, int& first, int& last) {
  auto dash = text.find('-');
  // A single number fills both ends: "5" gives 5 and 5, "3-7" gives 3 and 7. The outputs may be
  // changed even when the result is false, as with "7-3".
  bool ok = dash == std::string::npos ? runner::parseWord(text, first) && (last = first, true)
                                      : runner::parseWord(text.substr(0, dash), first) && runner::parseWord(text.substr(dash + 1), last);
  return ok && first >= 1 && last <= game::levelCount() && first <= last;
}

int playCampaign(WorldHost& world, const BotOptions& options, std::ostream& out) {
  CampaignSettings settings;
  settings.firstLevel = options.firstLevel;
  settings.lastLevel = options.lastLevel;
  settings.brain.turnRate = options.turnRate;
  Campaign campaign(world, settings);
  Progress progress;
  // Game time advances by this amount per pass however long the pass really takes, so fps must be
  // above zero.
  const double dt = 1.0 / options.fps;
  const auto wallStart = std::chrono::steady_clock::now();
  double simulated = 0;
  size_t reported = 0;
  while (!campaign.finished() && !world.quitRequested()) {
    if (app::QuitSignals::received()) {
      world.quit();  // the game quits as it normally does; the levels so far are reported
      break;
    }
    // Thinking comes before the step, so the input chosen now is what this step plays.
    campaign.think(dt);
    world.step(dt);
    simulated += dt;
    if (world.lastLoadError()) break;  // broken data: no level after it can be reached
    progress.frame(campaign);
    // The index remembers how many results were already shown, so each finished level gets its
    // line once.
    for (; reported < campaign.results().size(); ++reported) progress.levelDone(campaign.results()[reported]);
  }
  CampaignReport report;
  report.seed = options.seed;
  report.levels = campaign.results();
  report.simulatedSeconds = simulated;
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (campaign.problem()) report.problem = *campaign.problem();
  const bool brokenData = world.lastLoadError().has_value();
  // A load failure replaces the campaign's own problem, being the reason the run stopped.
  if (brokenData) report.problem = "a scene did not load: " + *world.lastLoadError();
  writeTable(out, report);
  // A file that cannot be written only gives a message; the exit code still tells how the levels
  // went.
  if (options.reportFile && !writeFile(*options.reportFile, toJson(report)))
    writeDiagnosticToStderr("the report " + *options.reportFile + " cannot be written");
  if (options.chartFile && !writeFile(*options.chartFile, toSvg(report)))
    writeDiagnosticToStderr("the chart " + *options.chartFile + " cannot be written");
  // Both ends count: levels 3 to 7 are 5. Comparing wins with this number makes levels never
  // reached count as not won.
  const int asked = options.lastLevel - options.firstLevel + 1;
  if (brokenData) return runner::kExitBadData;
  return report.won() == asked ? 0 : 1;
}

int runBot(const BotOptions& options, std::istream&, std::ostream& out) {
  app::StartOptions start;
  start.build = options.build;
  if (options.prefs) start.prefs = *options.prefs;
  start.seed = options.seed;
  start.log = [](std::string_view) {};  // the game's own lines would drown the report
  app::Started started = app::startGame(start);
  if (!started.session) {
    if (!started.message.empty()) writeDiagnosticToStderr(started.message);
    return runner::kExitBadData;
  }
  // The session is owned by the local above, which keeps the world alive until the campaign
  // returns.
  return playCampaign(started.session->world(), options, out);
}

}  // namespace hunt::bot
