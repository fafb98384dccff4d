// An animal's calls and footsteps: when they play, and when they keep quiet.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/hunt/death_stag.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::testing::TestWorld;

// A gazelle at (0, 0, 20) calling every 2 to 3 s, a step every unit walked, and the listener at the
// origin.
struct Calling {
  explicit Calling(const std::string& soundOn) {
    registerGameComponents(t.registry);
    t.prefs.setString("SoundOn", soundOn);
    t.addScene("PlayGame", R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Gazelle", "position": [0, 0, 20], "components": [
          {"type": "DeathStag"}, {"type": "AudioSource", "fields": {"playOnAwake": false, "spatialBlend": 1}},
          {"type": "AnimalSounds", "fields": {"calls": [{"name": "GazelleCall", "length": 0.8}],
            "callPause": [2, 3], "steps": [{"name": "StepGrass1", "length": 0.3}], "stride": 1,
            "stepReach": 50}}]}]})");
    t.startOrThrow("the calling test scene does not load");
  }
  long count(const std::string& clip) {
    const auto& shots = t.component<hunt::AudioSource>("Gazelle").oneShots();
    return std::count_if(shots.begin(), shots.end(), [&](const hunt::AudioClip& c) { return c.name == clip; });
  }
  // Walks the animal `units` along x over a second.
  void walk(float units) {
    for (int i = 0; i < 10; ++i) {
      hunt::Transform& at = t.object("Gazelle").transform();
      at.setPosition(at.position() + hunt::Vec3{units / 10, 0, 0});
      t.frames(1, 0.1);
    }
  }
  TestWorld t;
};

TEST(AnimalSoundsTest, CallsNowAndThenAndStepsAsItWalks) {
  Calling c("True");
  c.t.frames(100, 0.1);  // ten seconds standing
  EXPECT_GE(c.count("GazelleCall"), 3) << "a call every 2 to 3 s";
  EXPECT_LE(c.count("GazelleCall"), 5);
  EXPECT_EQ(c.count("StepGrass1"), 0) << "a standing animal makes no steps";
  c.walk(6.5f);
  EXPECT_EQ(c.count("StepGrass1"), 6) << "a step for every unit walked";
  c.t.object("Gazelle").transform().setPosition({0, 0, 200});
  c.t.frames(1, 0.1);
  const long before = c.count("StepGrass1");
  c.walk(5);
  EXPECT_EQ(c.count("StepGrass1"), before) << "footsteps beyond their reach are not played";
}

TEST(AnimalSoundsTest, SilentWithTheSoundSwitchNotOnAndOnceShot) {
  for (const char* value : {"False", ""}) {
    SCOPED_TRACE(std::string("SoundOn = \"") + value + "\"");
    Calling c(value);
    c.t.frames(100, 0.1);
    c.walk(5);
    EXPECT_TRUE(c.t.component<hunt::AudioSource>("Gazelle").oneShots().empty());
  }
  Calling shot("True");
  shot.t.frames(1, 0.1);  // the flag is cleared when it starts
  shot.t.component<DeathStag>("Gazelle").Death = true;
  shot.t.frames(40, 0.1);
  EXPECT_TRUE(shot.t.component<hunt::AudioSource>("Gazelle").oneShots().empty()) << "a dying animal called";
}

}  // namespace
}  // namespace game
