// What the hunt costs: one frame and one physics step of the hunt scene with its ten animals, and a
// stress scene of 10 to 10,000 animals, to show the cost per animal staying flat as their number grows.
//
// Run with repetitions and read the medians (bench/run-benchmarks does, and writes bench/RESULTS.md).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/hunt_world.h"
#include "engine/engine.h"
#include "game/common/scene_names.h"

namespace {

using bench::HuntWorld;

constexpr double kFrameTime = 1.0 / 60.0;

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
//
// The animals' work changes as they live (they stand, then wander, then run from a player who comes
// near), so every case measures the same stretch of their lives: a fixed number of frames after the
// same settling time, whatever the number of animals. Left to the library, a case would run as many
// frames as fit its time, and ten animals would be measured minutes into their lives against ten
// thousand measured in their first quarter of a second.
constexpr int kSettleFrames = 60;     // the first second: the scene's start and every animal's onStart
constexpr int kMeasuredFrames = 120;  // the next two seconds

std::unique_ptr<HuntWorld> settledAnimals(benchmark::State& state) {
  const int animals = static_cast<int>(state.range(0));
  auto hunt = std::make_unique<HuntWorld>(0);
  hunt->addAnimals(animals);
  for (int i = 0; i < kSettleFrames; ++i) hunt->world->step(kFrameTime);
  if (hunt->world->countWithTag(hunt::names::kEnemyTag) != animals) state.SkipWithError("animals went missing");
  return hunt;
}

void countPerAnimal(benchmark::State& state) {
  state.counters["per_animal"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnimalStressFrame(benchmark::State& state) {
  std::unique_ptr<HuntWorld> hunt = settledAnimals(state);
  for (auto _ : state) hunt->world->step(kFrameTime);
  countPerAnimal(state);
}
BENCHMARK(BM_AnimalStressFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void BM_AnimalStressPhysicsStep(benchmark::State& state) {
  std::unique_ptr<HuntWorld> hunt = settledAnimals(state);
  hunt::PhysicsWorld* physics = hunt->world->system<hunt::PhysicsWorld>();
  for (auto _ : state) physics->physicsStep(*hunt->world);
  countPerAnimal(state);
}
BENCHMARK(BM_AnimalStressPhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
