// What the hunt costs: one frame and one physics step of the hunt scene with its ten animals, and a
// stress scene of 10 to 10,000 animals, to show the cost per animal staying flat as their number grows.
//
// Run with repetitions and read the medians (bench/run-benchmarks does, and writes bench/RESULTS.md).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/progress/game_master.h"
#include "game/common/scene_names.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

// Sets a static of the game through the registry, as the runner's `set static` does. Written against
// the world only, so this file also builds against the older engine bench/run-benchmarks compares with.
template <class W>
void setStatic(W& world, const char* type, const char* field, int value) {
  const auto* info = world.registry().findStatic(type, field);
  if (!info) throw std::runtime_error(std::string(type) + "." + field + " is not registered");
  hunt::DataValue data;
  data.value = static_cast<double>(value);
  std::string error;
  bool set = false;
  if constexpr (requires { info->assign(world.runState(), data, error); })
    set = info->assign(world.runState(), data, error);
  else
    set = info->assign(data, error);
  if (!set) throw std::runtime_error(error);
}

// The shipped main build, loaded from the assets folder as the runner does, at a given level.
struct HuntWorld {
  explicit HuntWorld(int level) {
    hunt::registerEngineComponents(registry);
    game::registerGameComponents(registry);
    std::string error;
    auto build = hunt::readBuildFile(std::string(HUNT_ASSETS_DIR) + "/main.build.json", error);
    if (!build) throw std::runtime_error(error);
    hunt::WorldServices services;
    services.log = [](std::string_view) {};
    services.diagnostics = [](std::string_view) {};
    services.prefs = &prefs;
    world = std::make_unique<hunt::WorldHost>(registry, std::make_shared<hunt::DirectoryAssets>(HUNT_ASSETS_DIR),
                                          std::move(*build), std::move(services));
    hunt::installEngineSystems(*world);
    setStatic(*world, "GameMaster", "LevelNo", level);
    if (!world->loadSceneNow("PlayGame")) throw std::runtime_error("PlayGame did not load");
  }

  // Animals in a square grid two units apart in the middle of the Jungle.
  void addAnimals(int count) {
    int side = 1;
    while (side * side < count) ++side;
    for (int i = 0; i < count; ++i) {
      hunt::Vec3 at{static_cast<float>(i % side) * 2.0f - side, 0, static_cast<float>(i / side) * 2.0f - side};
      world->instantiate("Gazelle", at, hunt::Quat::identity());
    }
  }

  hunt::Registry registry;
  hunt::MemoryPrefStore prefs;
  std::unique_ptr<hunt::WorldHost> world;
};

// Level 6 spawns ten rhinos in the Jungle.
void BM_HuntFrame(benchmark::State& state) {
  HuntWorld hunt(6);
  for (int i = 0; i < 10; ++i) hunt.world->step(kFrameTime);
  if (hunt.world->countWithTag(hunt::names::kEnemyTag) != 10) state.SkipWithError("the hunt scene does not hold ten animals");
  for (auto _ : state) hunt.world->step(kFrameTime);
}
BENCHMARK(BM_HuntFrame)->Unit(benchmark::kMicrosecond);

void BM_HuntPhysicsStep(benchmark::State& state) {
  HuntWorld hunt(6);
  for (int i = 0; i < 10; ++i) hunt.world->step(kFrameTime);
  hunt::PhysicsWorld* physics = hunt.world->system<hunt::PhysicsWorld>();
  for (auto _ : state) physics->physicsStep(*hunt.world);
}
BENCHMARK(BM_HuntPhysicsStep)->Unit(benchmark::kMicrosecond);

// A level number outside the table spawns nothing, so the scene holds exactly the animals added here.
void BM_AnimalStressFrame(benchmark::State& state) {
  const int animals = static_cast<int>(state.range(0));
  HuntWorld hunt(0);
  hunt.addAnimals(animals);
  for (int i = 0; i < 10; ++i) hunt.world->step(kFrameTime);
  if (hunt.world->countWithTag(hunt::names::kEnemyTag) != animals) state.SkipWithError("animals went missing");
  for (auto _ : state) hunt.world->step(kFrameTime);
  state.counters["per_animal"] =
      benchmark::Counter(static_cast<double>(animals), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimalStressFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AnimalStressPhysicsStep(benchmark::State& state) {
  const int animals = static_cast<int>(state.range(0));
  HuntWorld hunt(0);
  hunt.addAnimals(animals);
  for (int i = 0; i < 10; ++i) hunt.world->step(kFrameTime);
  hunt::PhysicsWorld* physics = hunt.world->system<hunt::PhysicsWorld>();
  for (auto _ : state) physics->physicsStep(*hunt.world);
  state.counters["per_animal"] =
      benchmark::Counter(static_cast<double>(animals), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimalStressPhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
