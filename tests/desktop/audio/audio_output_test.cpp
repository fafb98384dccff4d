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
#include "app/startup.h"
#include "engine/engine.h"
#include "game/progress/game_master.h"
#include "game/rifle/gun_behaviour.h"
#include "tests/support/scratch_dir.h"

namespace hunt::desktop {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The hunt scene of the shipped main build at level 1, started as every front end starts the game,
// with the sound and music switches given.
class HuntWithSound {
 public:
  HuntWithSound(const std::string& soundOn, const std::string& musicOn) {
    app::StartOptions options;
    options.build = "main";
    options.scene = "PlayGame";
    options.prefs = prefs_;
    options.log = [](std::string_view) {};
    options.diagnostics = [](std::string_view) {};  // the hunt without its ad controller says so
    options.beforeFirstScene = [&](WorldHost& world) -> std::optional<std::string> {
      world.prefs().setString("SoundOn", soundOn);
      world.prefs().setString("MusicOn", musicOn);
      game::GameMaster::statics(world).LevelNo = 1;
      return std::nullopt;
    };
    app::Started started = app::startGame(options);
    if (!started.session) throw std::runtime_error("the hunt does not start: " + started.message);
    session_ = std::move(started.session);
  }
  WorldHost& world() { return session_->world(); }

 private:
  hunt::testing::ScratchDir scratch_{"hunt-sound"};
  const fs::path prefs_ = scratch_.path() / "prefs.json";
  std::unique_ptr<app::GameSession> session_;  // made last, so it is gone before its preference file
};

class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override { output.close(); }

  void open() {
    ASSERT_TRUE(output.open(HUNT_ASSETS_DIR, [this](std::string_view m) { said.emplace_back(m); }));
    rate_ = output.sampleRate();
    next_ = Clock::now();
  }
  // Runs frames at 60 per second of the wall clock, updating the output after each as the window does.
  void play(WorldHost& world, int frames) {
    for (int i = 0; i < frames; ++i) {
      world.step(1.0 / 60.0);
      output.update(world);
      next_ += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next_);
    }
  }
  // Seconds of sound the device has written so far (the file lags by what its stream buffers).
  double written() const {
    std::error_code ec;
    auto bytes = fs::file_size(file_, ec);
    return ec ? 0.0 : static_cast<double>(bytes) / (2 * sizeof(float)) / rate_;
  }
  // Plays frames until the device has written `seconds` of sound; a slow build just takes longer.
  void playUntilWritten(WorldHost& world, double seconds) {
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (written() < seconds && Clock::now() < deadline) play(world, 1);
  }

  // The left channel of what was written, once the device is closed.
  std::vector<float> heard() {
    output.close();
    std::ifstream in(file_, std::ios::binary);
    std::vector<float> left;
    for (float frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);) left.push_back(frame[0]);
    return left;
  }

  hunt::testing::ScratchDir scratch_{"hunt-heard"};
  const fs::path file_ = scratch_.path() / "heard.raw";
  AudioOutput output;
  std::vector<std::string> said;
  double rate_ = 48000;
  Clock::time_point next_;
};

TEST_F(DiskAudioTest, ARifleShotIsSilenceBeforeAndALoudBurstAfter) {
  HuntWithSound hunt("True", "False");
  WorldHost& world = hunt.world();
  open();
  play(world, 30);  // half a second of the hunt, however slow the build
  playUntilWritten(world, 0.4);
  world.input().driver().tap("Fire3");  // the scope up: the rifle fires only through it
  play(world, 3);
  double shotAt = written();
  world.input().driver().press("Fire1");
  play(world, 3);
  world.input().driver().release("Fire1");
  playUntilWritten(world, shotAt + 0.6);
  AudioSource* rifle = world.findComponent<game::GunBehaviour>()->getComponent<AudioSource>();
  ASSERT_EQ(rifle->playCount(), 1) << "the rifle did not fire once: a fault of the game, not of its sound";
  std::vector<float> samples = heard();
  ASSERT_GT(samples.size(), static_cast<size_t>(rate_ * (shotAt + 0.5))) << "the disk driver stopped writing";

  // The first sound as loud as a shot: before it, with the music off, only the animals' calls and
  // steps, none of them that loud.
  auto onset = std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.4f; });
  ASSERT_NE(onset, samples.end()) << "no shot in what was heard";
  double onsetAt = static_cast<double>(onset - samples.begin()) / rate_;
  EXPECT_GT(onsetAt, shotAt - 0.1) << "something as loud as a shot before the shot (music switched off)";
  EXPECT_LT(onsetAt, shotAt + 0.4) << "the shot sounded long after the trigger";
  float peak = 0;
  for (auto it = onset; it != samples.end() && it < onset + static_cast<long>(rate_ * 0.05); ++it)
    peak = std::max(peak, std::abs(*it));
  EXPECT_GT(peak, 0.5f) << "the shot is no loud burst: its crack is too quiet or lost";
  EXPECT_TRUE(said.empty()) << said.front();
}

TEST_F(DiskAudioTest, HuntMusicPlaysWhileTheMusicSwitchIsOnAndIsSilentWhenOff) {
  for (const char* musicOn : {"True", "False"}) {
    SCOPED_TRACE(std::string("MusicOn = ") + musicOn);
    HuntWithSound hunt("False", musicOn);  // the sound switch off: the animals' calls are not music
    open();
    play(hunt.world(), 1);  // the first frame starts the music, and reads its file
    double startedAt = written();
    playUntilWritten(hunt.world(), startedAt + 0.6);
    std::vector<float> samples = heard();
    size_t from = static_cast<size_t>(rate_ * (startedAt + 0.1));
    ASSERT_GT(samples.size(), from + static_cast<size_t>(rate_ * 0.4)) << "the disk driver stopped writing";
    double energy = 0;
    for (size_t i = from; i < samples.size(); ++i) energy += samples[i] * samples[i];
    float peak = 0;  // over everything written, from the moment the device opened
    for (float s : samples) peak = std::max(peak, std::abs(s));
    double rms = std::sqrt(energy / static_cast<double>(samples.size() - from));
    if (std::string(musicOn) == "True")
      EXPECT_GT(rms, 0.02) << "the hunt music is not heard with the music switch on";
    else
      EXPECT_EQ(peak, 0.0f) << "music is heard with the music switch off";
    EXPECT_TRUE(said.empty()) << said.front();
  }
}

}  // namespace
}  // namespace hunt::desktop
