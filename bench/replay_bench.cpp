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

#include "app/recorder.h"
#include "app/replay.h"
#include "app/startup.h"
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

// A player's frame as the window feeds it: a vsync frame time of the clock (16.7 ms give or take
// a few tenths, to a tenth of a millisecond), the mouse turning in a slow random walk for `turning`
// of every three seconds (the window sets an axis only when it changes), a shot every half second.
class Player {
 public:
  explicit Player(double turning = 1.0) : turningFrames_(static_cast<long>(turning * 180)) {}
  double frame(hunt::World& world) {
    hunt::InputDriver& driver = world.input().driver();
    if (frames_ % 180 < turningFrames_) {
      x_ = std::clamp(x_ + step_(random_), -3.0f, 3.0f);
      y_ = std::clamp(y_ + step_(random_) * 0.3f, -1.0f, 1.0f);
      driver.setAxis("Mouse X", x_);
      driver.setAxis("Mouse Y", y_);
    } else if (x_ != 0 || y_ != 0) {
      x_ = y_ = 0;
      driver.setAxis("Mouse X", 0);
      driver.setAxis("Mouse Y", 0);
    }
    if (++frames_ % 30 == 0) driver.press("Fire1");
    if (frames_ % 30 == 3) driver.release("Fire1");
    return std::round((1.0 / 60 + jitter_(random_)) * 1e4) / 1e4;
  }

 private:
  std::mt19937 random_{23};
  std::normal_distribution<float> step_{0.0f, 0.2f};
  std::normal_distribution<double> jitter_{0.0, 0.0002};
  float x_ = 0, y_ = 0;
  long frames_ = 0;
  long turningFrames_;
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

// Ten minutes of that player at 60 frames a second, turning all the time or a third of it: the
// replay's size.
void BM_TenMinuteSession(benchmark::State& state) {
  for (auto _ : state) {
    Hunt hunt;
    Player player(static_cast<double>(state.range(0)) / 100);
    hunt::runner::Recorder recorder(hunt.world(), hunt.start);
    for (int i = 0; i < 60 * 600; ++i) {
      double dt = player.frame(hunt.world());
      hunt.world().step(dt);
      recorder.frameRan(dt);
    }
    state.counters["replay_bytes"] = static_cast<double>(recorder.text().size());
  }
}
BENCHMARK(BM_TenMinuteSession)->Arg(100)->Arg(33)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
