// What recording a session costs: a frame of the level-6 hunt (ten animals) with a player turning the
// mouse every frame and firing now and then, with the recorder and without it, side by side; one
// digest of that world; and the size of a ten-minute session recorded that way.
//
//   bench/replay_cost.sh     # interleaved repetitions, medians (see the README's figures)

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "app/gzip_text.h"
#include "app/recorder.h"
#include "app/replay.h"
#include "app/startup.h"
#include "desktop/frame_clock.h"
#include "engine/engine.h"

namespace {

namespace fs = std::filesystem;

// The shipped main build at the hunt of level 6, started as the runner starts it.
struct Hunt {
  Hunt() {
    hunt::app::StartOptions options;
    options.scene = "PlayGame";
    options.prefs = fs::temp_directory_path() / "hunt-replay-bench-prefs.json";
    options.log = [](std::string_view) {};
    options.diagnostics = [](std::string_view) {};
    options.beforeFirstScene = [](hunt::WorldHost& world) -> std::optional<std::string> {
      hunt::DataValue level;
      level.value = 6.0;
      std::string error;
      world.registry().findStatic("GameMaster", "LevelNo")->assign(world.runState(), level, error);
      return std::nullopt;
    };
    started = hunt::app::startGame(options);
    if (!started.session) throw std::runtime_error("the hunt did not start: " + started.message);
    for (int i = 0; i < 10; ++i) world().step(1.0 / 60);
    start = hunt::runner::Recorder::startOf(options, std::nullopt, hunt::runner::dataVersion(hunt::app::buildFilePath("main")));
  }
  hunt::WorldHost& world() { return started.session->world(); }

  hunt::app::Started started;
  hunt::runner::Recorder::Start start;
};

// A player's frame as the window feeds it: the clock's frame time under vsync (16.7 ms give or take
// a few tenths), the mouse turning in a slow random walk for `turning` of every three seconds (the
// window sets an axis only when it changes), a shot every half second. The window snaps the clock's
// time to the display's refresh and rounds the look axes to thousandths (desktop/frame_clock.h,
// hunt::roundLookAxis); `raw` feeds the clock's time to a tenth of a millisecond and the axes
// unrounded instead, as the window did before, to compare the two.
class Player {
 public:
  explicit Player(double turning = 1.0, bool raw = false)
      : turningFrames_(static_cast<long>(turning * 180)), raw_(raw) {
    clock_.setRefreshInterval(1.0 / 60);
  }
  double frame(hunt::World& world) {
    hunt::InputDriver& driver = world.input().driver();
    if (frames_ % 180 < turningFrames_) {
      x_ = std::clamp(x_ + step_(random_), -3.0f, 3.0f);
      y_ = std::clamp(y_ + step_(random_) * 0.3f, -1.0f, 1.0f);
      look(driver, x_, y_);
    } else if (x_ != 0 || y_ != 0) {
      x_ = y_ = 0;
      look(driver, 0, 0);
    }
    if (++frames_ % 30 == 0) driver.press("Fire1");
    if (frames_ % 30 == 3) driver.release("Fire1");
    double measured = 1.0 / 60 + jitter_(random_);
    return raw_ ? std::round(measured * 1e4) / 1e4 : clock_.frameTime(measured);
  }

 private:
  void look(hunt::InputDriver& driver, float x, float y) {
    if (raw_) {
      driver.setAxis("Mouse X", x);
      driver.setAxis("Mouse Y", y);
      return;
    }
    float ax = hunt::roundLookAxis(x + carry_.x), ay = hunt::roundLookAxis(y + carry_.y);
    carry_ = {x + carry_.x - ax, y + carry_.y - ay};
    if (ax != sentX_) driver.setAxis("Mouse X", sentX_ = ax);
    if (ay != sentY_) driver.setAxis("Mouse Y", sentY_ = ay);
  }

  std::mt19937 random_{23};
  std::normal_distribution<float> step_{0.0f, 0.2f};
  std::normal_distribution<double> jitter_{0.0, 0.0002};
  float x_ = 0, y_ = 0, sentX_ = 0, sentY_ = 0;
  hunt::Vec2 carry_{};
  hunt::desktop::FrameClock clock_;
  long frames_ = 0;
  long turningFrames_;
  bool raw_;
};

void BM_HuntFrameWithPlayer(benchmark::State& state) {
  Hunt hunt;
  Player player;
  std::unique_ptr<hunt::runner::Recorder> recorder;
  if (state.range(0)) recorder = std::make_unique<hunt::runner::Recorder>(hunt.world(), hunt.start);
  for (auto _ : state) {
    double dt = player.frame(hunt.world());
    hunt.world().step(dt);
    if (recorder) recorder->frameRan(dt);
  }
  state.SetLabel(state.range(0) ? "recorded" : "not recorded");
}
BENCHMARK(BM_HuntFrameWithPlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StateDigest(benchmark::State& state) {
  Hunt hunt;
  for (auto _ : state) benchmark::DoNotOptimize(hunt::stateDigest(hunt.world()));
}
BENCHMARK(BM_StateDigest)->Unit(benchmark::kMicrosecond);

// Ten minutes of that player at 60 frames a second, turning all the time or a third of it, as the
// window feeds it now and as it did before (raw): the replay's size, as text and gzip-packed.
void BM_TenMinuteSession(benchmark::State& state) {
  for (auto _ : state) {
    Hunt hunt;
    Player player(static_cast<double>(state.range(0)) / 100, state.range(1) != 0);
    hunt::runner::Recorder recorder(hunt.world(), hunt.start);
    for (int i = 0; i < 60 * 600; ++i) {
      double dt = player.frame(hunt.world());
      hunt.world().step(dt);
      recorder.frameRan(dt);
    }
    std::string text = recorder.text(), packed, error;
    if (!hunt::runner::gzipText(text, packed, error)) throw std::runtime_error(error);
    state.counters["replay_bytes"] = static_cast<double>(text.size());
    state.counters["gzip_bytes"] = static_cast<double>(packed.size());
  }
  state.SetLabel(state.range(1) ? "raw clock and axes" : "as the window feeds it");
}
BENCHMARK(BM_TenMinuteSession)->Args({100, 0})->Args({33, 0})->Args({100, 1})->Args({33, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
