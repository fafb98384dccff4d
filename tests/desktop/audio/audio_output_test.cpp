// Sound as it is heard: the real hunt scene played through SDL's disk audio driver, which writes what
// the speakers would get to a file (raw float stereo). The frames run in real time, as in the window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/audio/audio_output.h"
#include "engine/engine.h"
#include "game/game.h"
#include "game/progress/game_master.h"

namespace hunt::desktop {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The hunt scene of the shipped main build, level 1, with the sound and music switches given.
class HuntWithSound {
 public:
  HuntWithSound(const std::string& soundOn, const std::string& musicOn) {
    registerEngineComponents(registry_);
    game::registerGameComponents(registry_);
    prefs_.setString("SoundOn", soundOn);
    prefs_.setString("MusicOn", musicOn);
    std::string error;
    std::optional<BuildSettings> build = readBuildFile(fs::path(HUNT_ASSETS_DIR) / "main.build.json", error);
    if (!build) throw std::runtime_error(error);
    WorldServices services;
    services.log = [](std::string_view) {};
    services.diagnostics = [](std::string_view) {};  // the hunt without its ad controller says so
    services.prefs = &prefs_;
    services.seed = 1;
    world = std::make_unique<World>(registry_, std::make_shared<DirectoryAssets>(HUNT_ASSETS_DIR), std::move(*build),
                                    std::move(services));
    installEngineSystems(*world);
    game::GameMaster::LevelNo = 1;
    if (!world->loadSceneNow("PlayGame")) throw std::runtime_error("the hunt scene does not load");
  }
  ~HuntWithSound() { game::GameMaster::LevelNo = 0; }

  std::unique_ptr<World> world;

 private:
  Registry registry_;
  MemoryPrefStore prefs_;
};

class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = fs::temp_directory_path() / ("hunt-heard-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
    fs::remove(file_);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    output.close();
    fs::remove(file_);
  }

  void open() {
    ASSERT_TRUE(output.open(HUNT_ASSETS_DIR, [this](std::string_view m) { said.emplace_back(m); }));
    opened_ = Clock::now();
    next_ = opened_;
  }
  // Runs frames at 60 per second of the wall clock, updating the output after each as the window does.
  void play(World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
      world.step(1.0 / 60.0);
      output.update(world);
      next_ += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next_);
    }
  }
  double secondsSinceOpen() const { return std::chrono::duration<double>(Clock::now() - opened_).count(); }

  // The left channel of what was written, once the device is closed.
  std::vector<float> heard() {
    output.close();
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> stereo;
    for (float frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);) stereo.push_back(frame[0]);
    return stereo;
  }

  AudioOutput output;
  std::vector<std::string> said;
  fs::path file_;
  Clock::time_point opened_, next_;
};

TEST_F(DiskAudioTest, ARifleShotIsSilenceBeforeAndALoudBurstAfter) {
  HuntWithSound hunt("True", "False");
  World& world = *hunt.world;
  open();
  play(world, 30);
  world.input().driver().tap("Fire3");  // the scope up: the rifle fires only through it
  play(world, 3);
  double shotAt = secondsSinceOpen();
  world.input().driver().press("Fire1");
  play(world, 12);
  world.input().driver().release("Fire1");
  play(world, 20);
  const double rate = output.sampleRate();
  std::vector<float> samples = heard();
  ASSERT_GT(samples.size(), static_cast<size_t>(rate * 0.6)) << "the disk driver wrote almost nothing";

  auto loud = std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.2f; });
  ASSERT_NE(loud, samples.end()) << "no shot in what was heard";
  double loudAt = static_cast<double>(loud - samples.begin()) / rate;
  EXPECT_GT(loudAt, shotAt - 0.25) << "sound came before the trigger was pulled";
  float before = 0;
  for (auto it = samples.begin(); it != loud; ++it) before = std::max(before, std::abs(*it));
  EXPECT_LT(before, 1e-3f) << "the hunt before the shot was not silent (music switched off)";
  float peak = 0;
  for (auto it = loud; it != samples.end() && it < loud + static_cast<long>(rate * 0.3); ++it)
    peak = std::max(peak, std::abs(*it));
  EXPECT_GT(peak, 0.5f) << "the shot is too quiet to be a rifle";
  EXPECT_TRUE(said.empty()) << said.front();
}

TEST_F(DiskAudioTest, HuntMusicPlaysWhileTheMusicSwitchIsOnAndIsSilentWhenOff) {
  for (const char* musicOn : {"True", "False"}) {
    SCOPED_TRACE(std::string("MusicOn = ") + musicOn);
    HuntWithSound hunt("True", musicOn);
    open();
    play(*hunt.world, 45);
    std::vector<float> samples = heard();
    ASSERT_GT(samples.size(), 20000u) << "the disk driver wrote almost nothing";
    // The last half of what was written: the music has surely started by then.
    double energy = 0;
    float peak = 0;
    for (size_t i = samples.size() / 2; i < samples.size(); ++i) {
      energy += samples[i] * samples[i];
      peak = std::max(peak, std::abs(samples[i]));
    }
    double rms = std::sqrt(energy / static_cast<double>(samples.size() - samples.size() / 2));
    if (std::string(musicOn) == "True")
      EXPECT_GT(rms, 0.02) << "the hunt music is not heard with the music switch on";
    else
      EXPECT_EQ(peak, 0.0f) << "music is heard with the music switch off";
    EXPECT_TRUE(said.empty()) << said.front();
  }
}

}  // namespace
}  // namespace hunt::desktop
