#include "app/bot/bot_run.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <cmath>
#include <fstream>
#include <iostream>

#include "app/bot/campaign.h"
#include "app/bot/report.h"
#include "app/cli.h"
#include "app/option_values.h"
#include "app/run_command.h"
#include "app/quit_signals.h"
#include "app/startup.h"

namespace hunt::bot {

namespace {

// The reason the file could not be written, or nothing. Closed before the answer, so a full disk
// that only shows when the last bytes go out is seen.
std::optional<std::string> writeFile(const std::string& path, const std::string& text) {
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return errno ? std::strerror(errno) : "cannot be opened";
  file << text;
  file.close();
  if (!file) return errno ? std::strerror(errno) : "cannot be written";
  return std::nullopt;
}

// A terminal gets a live bar; a pipe or a file gets one plain line per finished level.
class Progress {
 public:
  Progress() : terminal_(::isatty(STDERR_FILENO) == 1) {}
  void frame(const Campaign& c) {
    if (!terminal_ || !c.current() || ++frames_ % 15 != 0) return;
    const LevelResult& r = *c.current();
    std::string left = c.animalsLeft().value_or("?");
    std::cerr << "\r" << progressLine(r.level, r.time, r.limit, left, 30) << "\x1b[K" << std::flush;
  }
  void levelDone(const LevelResult& r) {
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
  const double dt = 1.0 / options.fps;
  const auto wallStart = std::chrono::steady_clock::now();
  double simulated = 0;
  size_t reported = 0;
  while (!campaign.finished() && !world.quitRequested()) {
    if (app::QuitSignals::received()) {
      world.quit();  // the game quits as it normally does; the levels so far are reported
      break;
    }
    campaign.think(dt);
    world.step(dt);
    simulated += dt;
    if (world.lastLoadError() || world.brokenData()) break;  // broken data: no level after it can be reached
    progress.frame(campaign);
    for (; reported < campaign.results().size(); ++reported) progress.levelDone(campaign.results()[reported]);
  }
  CampaignReport report;
  report.seed = options.seed;
  report.levels = campaign.results();
  report.simulatedSeconds = simulated;
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (campaign.problem()) report.problem = *campaign.problem();
  const bool brokenData = world.lastLoadError() || world.brokenData();
  if (world.lastLoadError()) report.problem = "a scene did not load: " + *world.lastLoadError();
  else if (world.brokenData()) report.problem = *world.brokenData();
  writeTable(out, report);
  bool written = runner::flushedOutput(out);
  auto save = [&written](const char* what, const std::optional<std::string>& file, const std::string& text) {
    if (!file) return;
    if (auto problem = writeFile(*file, text)) {
      writeDiagnosticToStderr(std::string("the ") + what + " " + shownValue(*file) + " cannot be written: " + *problem);
      written = false;
    }
  };
  save("report", options.reportFile, toJson(report));
  save("chart", options.chartFile, toSvg(report));
  const int asked = options.lastLevel - options.firstLevel + 1;
  if (brokenData) return runner::kExitBadData;
  if (!written) return runner::kExitCommandFailed;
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
  return playCampaign(started.session->world(), options, out);
}

}  // namespace hunt::bot
