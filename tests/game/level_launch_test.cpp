// The level launcher: each of the 24 level buttons records its level and loads the hunt, with the
// click and the loading panel.

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/progress/game_master.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::testing::TestWorld;

// The menu with the launcher (click sound and loading panel), and an empty hunt scene.
struct Menu {
  TestWorld t;
  // The scene name is the one thing that varies: the launcher announces itself in "menu" and stays
  // silent under another name, with the same objects in both cases.
  explicit Menu(const std::string& sceneName = "menu") {
    registerGameComponents(t.registry);
    t.addScene(sceneName, R"({"objects": [
      {"name": "Launcher", "components": [
        {"type": "GameMaster", "fields": {"LoadingPanel": "LoadingPanel"}},
        {"type": "SoundPlayerScript", "fields": {"buttonSound": {"name": "Click", "length": 0.2}}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}]},
      {"name": "LoadingPanel"}]})");
    // Gives the launch a real scene to load, so the tests can tell by the world's scene name
    // whether the load has happened yet.
    t.addScene("PlayGame", R"({"objects": [{"name": "Hunt"}]})");
    t.startOrThrow("the launcher test scene does not load");
  }
  GameMaster& launcher() { return t.component<GameMaster>("Launcher"); }
};

class LevelLaunchTest : public ::testing::Test {};

TEST_F(LevelLaunchTest, EveryButtonLaunchesItsLevel) {
  const char* regions = "JDMS";
  for (int level = 1; level <= 24; ++level) {
    // A new world for each level, because a launch leaves the menu and the checks below count
    // exactly one click.
    Menu m;
    m.t.frames(1);
    // Six levels share a region letter. Level 8 gives index 7/6 = 1, so 'D', and number 7%6+1 = 2:
    // "DLevel2". Level 24 gives "SLevel6".
    std::string command = std::string(1, regions[(level - 1) / 6]) + "Level" + std::to_string((level - 1) % 6 + 1);
    const hunt::CommandInfo* launch = m.launcher().type()->command(command);
    ASSERT_NE(launch, nullptr) << "no launch command " << command;
    // No frame runs between the command and the next checks, so they see the state the click
    // itself leaves behind.
    launch->run(m.launcher());
    EXPECT_EQ(GameMaster::statics(*m.t.world).LevelNo, level) << command;
    EXPECT_TRUE(m.t.object("LoadingPanel").activeSelf()) << command << " did not show the loading panel";
    EXPECT_EQ(m.t.world->sceneName(), "menu") << "the hunt loads at the end of the frame, not inside the click";
    auto* click = m.t.object("Launcher").getComponent<hunt::AudioSource>();
    ASSERT_EQ(click->oneShots().size(), 1u) << command << " made no click";
    EXPECT_EQ(click->oneShots()[0].name, "Click");
    m.t.frames(1);
    EXPECT_EQ(m.t.world->sceneName(), "PlayGame") << command;
    EXPECT_EQ(GameMaster::statics(*m.t.world).LevelNo, level) << "the level number must outlive the menu";
  }
}

TEST_F(LevelLaunchTest, TheMenuAnnouncesItselfAndItsAdTickChangesNothing) {
  Menu m;
  m.t.frames(1);
  EXPECT_FALSE(m.t.object("LoadingPanel").activeSelf()) << "the loading panel shows before any launch";
  EXPECT_EQ(m.t.logLines, std::vector<std::string>{"Menu Scene is running"});
  m.t.frames(200);  // over three seconds of one-second ticks with nothing to call
  EXPECT_EQ(m.t.logLines.size(), 1u);
  EXPECT_EQ(m.t.world->sceneName(), "menu");
  // The streamed front() is evaluated only when the check fails, which means the list has an entry
  // to read.
  EXPECT_TRUE(m.t.diagnostics.empty()) << "a menu start warns about its ad tick: " << m.t.diagnostics.front();
}

TEST_F(LevelLaunchTest, OutsideTheMenuTheLauncherOnlyHidesItsPanel) {
  Menu m("Elsewhere");
  m.t.frames(200);
  EXPECT_FALSE(m.t.object("LoadingPanel").activeSelf());
  EXPECT_TRUE(m.t.logLines.empty());
  EXPECT_TRUE(m.t.diagnostics.empty()) << m.t.diagnostics.front();
}

TEST_F(LevelLaunchTest, AClickSoundsWhateverTheSoundSwitchSays) {
  Menu m;
  // The switch is written before the first frame runs, so it already reads "False" when the
  // command plays its click.
  m.t.prefs.setString("SoundOn", "False");
  m.t.frames(1);
  m.launcher().type()->command("JLevel1")->run(m.launcher());
  EXPECT_EQ(m.t.object("Launcher").getComponent<hunt::AudioSource>()->oneShots().size(), 1u);
}

}  // namespace
}  // namespace game
