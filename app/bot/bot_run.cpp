#include "app/bot/bot_run.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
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

// Several campaigns start alike: each from its own copy of the preference file as it was before the
// first, in a scratch folder that goes with the run.
class ScratchPrefs {
 public:
  explicit ScratchPrefs(const std::optional<std::string>& from) {
    std::error_code ec;
    if (from && std::filesystem::is_regular_file(*from, ec)) {
      std::ifstream in(*from, std::ios::binary);
      content_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "hunt-bot-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~ScratchPrefs() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  ScratchPrefs(const ScratchPrefs&) = delete;
  ScratchPrefs& operator=(const ScratchPrefs&) = delete;

  std::string freshCopy() {
    std::string path = folder_ + "/prefs-" + std::to_string(++copies_) + ".json";
    if (!content_.empty()) writeFile(path, content_);
    return path;
  }

 private:
  std::string content_;  // empty: a fresh store
  std::string folder_;
  int copies_ = 0;
};

}  // namespace

bool parseLevels(const std::string& text, int& first, int& last) {
  auto dash = text.find('-');
  bool ok = dash == std::string::npos ? runner::parseWord(text, first) && (last = first, true)
                                      : runner::parseWord(text.substr(0, dash), first) && runner::parseWord(text.substr(dash + 1), last);
  return ok && first >= 1 && last <= game::levelCount() && first <= last;
}

bool parseProfiles(const std::string& text, std::vector<std::string>& profiles) {
  std::vector<std::string> names;
  std::string name;
  std::istringstream words(text);
  while (std::getline(words, name, ',')) {
    if (!profileNamed(name)) return false;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (names.empty()) return false;
  profiles = names;
  return true;
}

bool parseSeeds(const std::string& text, std::uint32_t& first, std::optional<std::uint32_t>& last) {
  auto dash = text.find('-');
  std::uint32_t a = 0, b = 0;
  bool ok = dash == std::string::npos ? runner::parseWord(text, a) && (b = a, true)
                                      : runner::parseWord(text.substr(0, dash), a) && runner::parseWord(text.substr(dash + 1), b);
  if (!ok || a > b) return false;
  first = a;
  last = b;
  return true;
}

CampaignReport playCampaign(WorldHost& world, const BotOptions& options, const std::string& profile,
                            std::uint32_t seed, std::ostream& out) {
  CampaignSettings settings;
  settings.firstLevel = options.firstLevel;
  settings.lastLevel = options.lastLevel;
  settings.profile = *profileNamed(profile);
  if (options.turnRate) settings.profile.turnRate = *options.turnRate;
  settings.seed = seed;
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
  report.seed = seed;
  report.profile = profile;
  report.peakTurnRate = campaign.peakTurnRate();
  report.levels = campaign.results();
  report.simulatedSeconds = simulated;
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (campaign.problem()) report.problem = *campaign.problem();
  if (world.lastLoadError()) report.problem = "a scene did not load: " + *world.lastLoadError();
  else if (world.brokenData()) report.problem = *world.brokenData();
  report.brokenData = world.lastLoadError().has_value() || world.brokenData().has_value();
  writeTable(out, report);
  return report;
}

namespace {

// One campaign in a game of its own, from the start the options give.
std::optional<CampaignReport> playOne(const BotOptions& options, const std::optional<std::string>& prefs,
                                      const std::string& profile, std::uint32_t seed, std::ostream& out) {
  app::StartOptions start;
  start.build = options.build;
  if (prefs) start.prefs = *prefs;
  start.seed = seed;
  start.log = [](std::string_view) {};  // the game's own lines would drown the report
  app::Started started = app::startGame(start);
  if (!started.session) {
    if (!started.message.empty()) writeDiagnosticToStderr(started.message);
    return std::nullopt;
  }
  return playCampaign(started.session->world(), options, profile, seed, out);
}

// Whether every file asked for was written whole; each that was not is said.
bool writeOutputs(const BotOptions& options, const std::vector<CampaignReport>& runs) {
  const bool several = options.several();
  bool written = true;
  auto save = [&written](const char* what, const std::optional<std::string>& file, const std::string& text) {
    if (!file) return;
    if (auto problem = writeFile(*file, text)) {
      writeDiagnosticToStderr(std::string("the ") + what + " " + shownValue(*file) + " cannot be written: " + *problem);
      written = false;
    }
  };
  if (options.reportFile) save("report", options.reportFile, several ? toJson(runs) : toJson(runs.front()));
  if (options.chartFile) save("chart", options.chartFile, several ? toSvg(runs) : toSvg(runs.front()));
  return written;
}

}  // namespace

int runBot(const BotOptions& options, std::istream&, std::ostream& out) {
  std::vector<CampaignReport> runs;
  const std::uint32_t lastSeed = options.lastSeed.value_or(options.seed);
  std::optional<ScratchPrefs> fresh;
  if (options.several()) fresh.emplace(options.prefs);
  for (const std::string& profile : options.profiles)
    for (std::uint32_t seed = options.seed;; ++seed) {
      if (options.several()) out << "profile " << profile << ", seed " << seed << ":\n";
      std::optional<CampaignReport> report =
          playOne(options, fresh ? std::optional<std::string>(fresh->freshCopy()) : options.prefs, profile, seed, out);
      if (!report) return runner::kExitBadData;
      runs.push_back(*report);
      if (report->brokenData) break;
      if (seed == lastSeed) break;
    }
  if (options.several()) writeBalanceTable(out, balanceOf(runs));
  bool written = runner::flushedOutput(out);
  written = writeOutputs(options, runs) && written;
  const int asked = options.lastLevel - options.firstLevel + 1;
  bool broken = std::any_of(runs.begin(), runs.end(), [](const CampaignReport& r) { return r.brokenData; });
  if (broken) return runner::kExitBadData;
  if (!written) return runner::kExitCommandFailed;
  bool allWon = std::all_of(runs.begin(), runs.end(), [asked](const CampaignReport& r) { return r.won() == asked; });
  return allWon ? 0 : 1;
}

}  // namespace hunt::bot
