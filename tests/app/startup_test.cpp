// The start-up every front end shares: what it sets up, in which order its steps may stop it, and
// that a stopped start leaves nothing behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/camera.h"
#include "tests/support/scratch_dir.h"

namespace hunt::app {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.prefs = dir_ / "prefs.json";
    options.log = [this](std::string_view line) { log.emplace_back(line); };
    options.diagnostics = [this](std::string_view line) { diagnostics.emplace_back(line); };
  }

  hunt::testing::ScratchDir scratch_{"hunt-startup"};
  const fs::path dir_ = scratch_.path();
  StartOptions options;
  std::vector<std::string> log, diagnostics;
};

TEST_F(StartupTest, TheMainBuildStartsOnItsFirstSceneWithTheFrontEndsDisplay) {
  options.displayWidth = 1280;
  options.displayHeight = 720;
  options.seed = 7;
  Started started = startGame(options);
  ASSERT_NE(started.session, nullptr) << started.message;
  World& world = started.session->world();
  EXPECT_EQ(world.sceneIndex(), 0);
  EXPECT_EQ(displayOf(world).width, 1280);
  EXPECT_EQ(displayOf(world).height, 720);
  EXPECT_NE(world.registry().find("MasterChild"), nullptr) << "the game's types are not registered";
  EXPECT_NE(world.registry().find("Bullet"), nullptr) << "the engine's types are not registered";
  world.prefs().setString("MusicOn", "False");
  started.session.reset();
  EXPECT_TRUE(fs::exists(dir_ / "prefs.json")) << "quitting did not save the preferences";
}

TEST_F(StartupTest, AStartStopsAtTheFirstStepThatFails) {
  struct Case {
    const char* what;
    std::string build;
    std::optional<std::string> scene;
    bool refuseAfterBuild;
    bool refuseBeforeScene;
    StartFailure failure;
    bool prefsOpened;  // whether the preference store was reached
  };
  const Case cases[] = {
      {"a missing build file", (dir_ / "none.build.json").string(), std::nullopt, true, true, StartFailure::BadBuild, false},
      {"the front end's check of its input", "main", std::nullopt, true, true, StartFailure::Refused, false},
      {"the front end's check of the world", "main", std::nullopt, false, true, StartFailure::Refused, true},
      {"a scene the build lacks", "main", "Nowhere", false, false, StartFailure::BadScene, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "prefs.json");
    std::ofstream(dir_ / "prefs.json") << "not json";  // set aside only once the store is opened
    StartOptions o = options;
    o.build = c.build;
    o.scene = c.scene;
    bool worldChecked = false;
    o.afterBuild = [&]() -> std::optional<std::string> {
      if (c.refuseAfterBuild) return "bad input";
      return std::nullopt;
    };
    o.beforeFirstScene = [&](World& world) -> std::optional<std::string> {
      worldChecked = true;
      EXPECT_EQ(world.sceneIndex(), -1) << "the first scene loaded before the front end's check";
      if (c.refuseBeforeScene) return "bad world";
      return std::nullopt;
    };
    Started started = startGame(o);
    EXPECT_EQ(started.session, nullptr);
    EXPECT_EQ(started.failure, c.failure);
    EXPECT_EQ(worldChecked, c.prefsOpened);
    EXPECT_EQ(fs::exists(dir_ / "prefs.json.corrupt"), c.prefsOpened)
        << "the preference store was " << (c.prefsOpened ? "not " : "") << "opened";
    fs::remove(dir_ / "prefs.json.corrupt");
  }
}

}  // namespace
}  // namespace hunt::app

namespace hunt::app {
namespace {

// The shipped builds are found from where the executable sits: installed (bin/ beside share/hunt/),
// in a build tree (which links share/hunt to the sources), and in a source tree; an installed
// tree wins over a source tree it happens to sit in.
TEST_F(StartupTest, TheShippedDataIsFoundFromTheExecutable) {
  auto tree = [this](const std::string& assets) {
    fs::create_directories(dir_ / assets);
    std::ofstream(dir_ / assets / "main.build.json") << "{}";
  };
  tree("usr/share/hunt");
  tree("src/assets");
  tree("src/out/share/hunt");
  struct Case {
    const char* executable;
    const char* found;
  };
  for (const Case& c : {Case{"usr/bin/hunt", "usr/share/hunt"}, Case{"src/build/app/hunt", "src/assets"},
                        Case{"src/out/app/hunt", "src/out/share/hunt"}, Case{"src/hunt", "src/assets"}}) {
    SCOPED_TRACE(c.executable);
    fs::create_directories((dir_ / c.executable).parent_path());
    EXPECT_EQ(shippedAssetsFolder(dir_ / c.executable), fs::weakly_canonical(dir_ / c.found));
  }
  // This test's own executable finds the sources' data through its build tree.
  EXPECT_EQ(fs::canonical(shippedAssetsFolder() / "main.build.json"), fs::canonical(fs::path(HUNT_ASSETS_DIR) / "main.build.json"));
}

}  // namespace
}  // namespace hunt::app
