// Two games in one process, as a bot beside a window or two tests side by side: each world keeps its
// own run (the level chosen, the menu's flags, the one ad controller), started through the same
// start-up the executable uses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/startup.h"
#include "engine/ui.h"
#include "game/ads/ad_controller.h"
#include "game/hunt/master_child.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

class RunStateTest : public ::testing::Test {
 protected:
  // The shipped main build at `scene`, with its own preference file and a quiet log.
  std::unique_ptr<hunt::app::GameSession> start(const std::string& name, const std::string& scene) {
    hunt::app::StartOptions options;
    options.scene = scene;
    options.prefs = dir_ / (name + ".json");
    options.log = [](std::string_view) {};
    options.diagnostics = [](std::string_view) {};
    hunt::app::Started started = hunt::app::startGame(options);
    if (!started.session) throw std::runtime_error(name + " did not start: " + started.message);
    return std::move(started.session);
  }

  // What the level's button runs: the launcher's command of that name (the button itself may still be
  // locked in a fresh game).
  static void click(hunt::World& world, const std::string& level) {
    GameMaster* launcher = world.findComponent<GameMaster>();
    const hunt::CommandInfo* launch = launcher ? launcher->type()->command(level) : nullptr;
    if (!launch) throw std::runtime_error("the menu has no launcher with a " + level + " command");
    launch->run(*launcher);
  }

  hunt::testing::ScratchDir scratch_{"hunt-runstate"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(RunStateTest, TwoGamesInOneProcessHuntTheirOwnLevels) {
  auto a = start("a", "menu");
  auto b = start("b", "menu");
  hunt::WorldHost& wa = a->world();
  hunt::WorldHost& wb = b->world();
  wa.step(kFrame);
  wb.step(kFrame);

  click(wa, "DLevel3");  // level 9: five zebras in the Desert
  wb.step(kFrame);
  click(wb, "JLevel1");  // level 1: three gazelles in the Jungle
  for (int i = 0; i < 3; ++i) {
    wa.step(kFrame);
    wb.step(kFrame);
  }
  ASSERT_EQ(wa.sceneName(), "PlayGame");
  ASSERT_EQ(wb.sceneName(), "PlayGame");
  EXPECT_EQ(GameMaster::statics(wa).LevelNo, 9);
  EXPECT_EQ(GameMaster::statics(wb).LevelNo, 1) << "the second game's launch leaked into the first";
  EXPECT_EQ(wa.countWithTag("Enemy"), 5) << "level 9 in the first game spawned the wrong animals";
  EXPECT_EQ(wb.countWithTag("Enemy"), 3) << "level 1 in the second game spawned the wrong animals";
  EXPECT_NEAR(wa.findComponent<MasterChild>()->Levelstime, 120.0f, 0.1f) << "level 9's clock in the first game";
  EXPECT_NEAR(wb.findComponent<MasterChild>()->Levelstime, 80.0f, 0.1f) << "level 1's clock in the second game";

  // Next in the first game only: the second game's menu flags stay as they were.
  wa.findComponent<MasterChild>()->nextLevel();
  EXPECT_TRUE(MenuManager::statics(wa).IsNextbtn);
  EXPECT_EQ(MenuManager::statics(wa).SceneSelection, 1);
  EXPECT_FALSE(MenuManager::statics(wb).IsNextbtn) << "Next in one game opened the other's level selection";
  EXPECT_EQ(MenuManager::statics(wb).SceneSelection, 0);
}

TEST_F(RunStateTest, EachGameKeepsItsOwnAdController) {
  auto a = start("a", "Splash");
  auto b = start("b", "Splash");
  a->world().step(kFrame);
  b->world().step(kFrame);
  ADController* adsA = ADController::instance(a->world());
  ADController* adsB = ADController::instance(b->world());
  ASSERT_NE(adsA, nullptr);
  ASSERT_NE(adsB, nullptr);
  EXPECT_NE(adsA, adsB) << "two games share one ad controller";
  EXPECT_EQ(&adsA->world(), &a->world());
  EXPECT_EQ(&adsB->world(), &b->world());

  // The first game's controller going away leaves the second's registered.
  a.reset();
  EXPECT_EQ(ADController::instance(b->world()), adsB);
}

TEST_F(RunStateTest, ANewGameStartsAtLevelZeroWhateverAnEarlierOnePlayed) {
  {
    auto first = start("first", "menu");
    first->world().step(kFrame);
    click(first->world(), "SLevel6");
    EXPECT_EQ(GameMaster::statics(first->world()).LevelNo, 24);
  }
  auto second = start("second", "PlayGame");
  second->world().step(kFrame);
  EXPECT_EQ(GameMaster::statics(second->world()).LevelNo, 0);
  EXPECT_EQ(second->world().countWithTag("Enemy"), 0) << "a hunt entered before any launch spawned animals";
}

}  // namespace
}  // namespace game
