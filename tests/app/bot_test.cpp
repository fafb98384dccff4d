// The bot plays real levels of the main build through the menu, headless, and reports them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli.h"
#include "tests/support/cli_run.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace hunt::bot {
namespace {

namespace fs = std::filesystem;

class BotTest : public ::testing::Test {
 protected:
  // A preference file in which the levels up to `last` are open, as a player who got that far has it.
  fs::path prefsOpenTo(int last) {
    nlohmann::json prefs = nlohmann::json::object();
    for (int level = 2; level <= last; ++level) prefs["level" + std::to_string(level)] = "unlocked";
    fs::path path = dir_ / ("prefs-" + std::to_string(runs_) + ".json");
    std::ofstream(path) << prefs.dump();
    return path;
  }

  int bot(std::vector<std::string> args) {
    args.insert(args.begin(), "bot");
    hunt::testing::CliRun r = hunt::testing::runCli(args);
    err = r.err;
    table = r.out;
    ++runs_;
    return r.exitCode;
  }

  nlohmann::json report(const fs::path& path) {
    nlohmann::json json = nlohmann::json::parse(std::ifstream(path));
    json.erase("wall_seconds");  // the one figure that depends on the machine
    return json;
  }

  hunt::testing::ScratchDir scratch_{"hunt-bot"};
  const fs::path dir_ = scratch_.path();
  int runs_ = 0;
  std::string err, table;
};

// Two levels at each border between regions, played twice with one seed.
TEST_F(BotTest, WinsLevelsOfEveryRegionAndRepeatsItsReportForOneSeed) {
  for (const char* levels : {"6-7", "18-19"}) {
    SCOPED_TRACE(levels);
    fs::path first = dir_ / "first.json", second = dir_ / "second.json";
    ASSERT_EQ(bot({"--levels", levels, "--seed", "3", "--prefs", prefsOpenTo(19).string(), "--report", first.string()}), 0)
        << table << err;
    ASSERT_EQ(bot({"--levels", levels, "--seed", "3", "--prefs", prefsOpenTo(19).string(), "--report", second.string()}), 0);
    nlohmann::json a = report(first);
    EXPECT_EQ(a, report(second));
    EXPECT_EQ(a["seed"], 3);
    EXPECT_EQ(a["won"], 2);
    EXPECT_EQ(a["lost"], 0);
    ASSERT_EQ(a["levels"].size(), 2u);
    for (const auto& level : a["levels"]) {
      EXPECT_EQ(level["result"], "won");
      EXPECT_LE(level["time"].get<double>(), level["limit"].get<double>());
      EXPECT_GE(level["shots"].get<int>(), level["hits"].get<int>());
      EXPECT_GE(level["hits"].get<int>(), level["headshots"].get<int>());
      EXPECT_GT(level["animals"].get<int>(), 0);
    }
    EXPECT_NE(a["levels"][0]["region"], a["levels"][1]["region"]);
    // One plain line per level on standard error when it is not a terminal, and the table on stdout.
    EXPECT_NE(err.find("level " + a["levels"][1]["level"].dump() + " "), std::string::npos) << err;
    EXPECT_NE(table.find("2 won"), std::string::npos) << table;
  }
}

// From a fresh preference file only level 1 is open: the bot waits at the locked button as a player
// would, then says why it stopped.
TEST_F(BotTest, StopsAtALockedLevelAndSaysWhy) {
  fs::path out = dir_ / "report.json";
  EXPECT_EQ(bot({"--levels", "3-3", "--prefs", (dir_ / "fresh.json").string(), "--report", out.string()}), 1);
  nlohmann::json r = nlohmann::json::parse(std::ifstream(out));
  EXPECT_EQ(r["won"], 0);
  EXPECT_TRUE(r["levels"].empty());
  EXPECT_NE(r["problem"].get<std::string>().find("JLevel3"), std::string::npos) << r.dump();
  EXPECT_NE(table.find("stopped: "), std::string::npos) << table;
}

TEST_F(BotTest, RejectsBadOptionsBeforePlaying) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--levels", "0-3"}, {"--levels", "5-2"}, {"--levels", "24-25"}, {"--fps", "0"}, {"--turn-rate", "-5"},
           {"--seed", "x"}, {"--wobble", "1"}, {"--levels"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(bot(args), 2);
    EXPECT_NE(err.find("hunt: "), std::string::npos);
  }
}

TEST_F(BotTest, WritesAChartOfTimeAndShotsPerLevel) {
  fs::path chart = dir_ / "chart.svg";
  ASSERT_EQ(bot({"--levels", "1-2", "--prefs", prefsOpenTo(2).string(), "--chart", chart.string()}), 0) << err;
  std::string svg = hunt::testing::readFile(chart);
  EXPECT_TRUE(svg.starts_with("<svg")) << svg.substr(0, 80);
  EXPECT_NE(svg.find("1 Jungle"), std::string::npos);
  EXPECT_NE(svg.find("2 Jungle"), std::string::npos);
}

}  // namespace
}  // namespace hunt::bot

namespace hunt::bot {
namespace {

// A scene the campaign reaches only later (the hunt, after the splash and the menu) is broken: the
// bot stops there with the load error and the exit code of broken data, instead of waiting forever.
TEST_F(BotTest, StopsWithExitThreeWhenALaterSceneDoesNotLoad) {
  const fs::path assets = HUNT_ASSETS_DIR;
  const fs::path copy = dir_ / "broken";
  fs::create_directories(copy / "scenes");
  fs::copy(assets / "main.build.json", copy);
  fs::copy(assets / "scenes" / "main", copy / "scenes" / "main", fs::copy_options::recursive);
  fs::copy(assets / "templates", copy / "templates", fs::copy_options::recursive);
  std::ofstream(copy / "scenes" / "main" / "PlayGame.json", std::ios::trunc) << "{\"objects\": [";
  fs::path out = dir_ / "report.json";
  EXPECT_EQ(bot({"--build", (copy / "main.build.json").string(), "--levels", "1-1", "--prefs",
                 (dir_ / "fresh.json").string(), "--report", out.string()}),
            3);
  EXPECT_NE(err.find("PlayGame.json"), std::string::npos) << err;
  nlohmann::json r = nlohmann::json::parse(std::ifstream(out));
  EXPECT_NE(r["problem"].get<std::string>().find("PlayGame.json"), std::string::npos) << r.dump();
}

}  // namespace
}  // namespace hunt::bot
