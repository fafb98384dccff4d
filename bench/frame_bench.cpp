// What a frame of the world costs next to calling the same hooks by hand, and what a tag count and the
// lookups by name, by path and by component type cost.
//
// The frame figures are per cycle of six 60 fps frames: at 0.02 s physics steps such a cycle holds
// exactly five steps, so the hand-written loop can do the very same calls without an accumulator.

#include <benchmark/benchmark.h>
#include <time.h>  // clock_gettime

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core.h"

namespace {

using hunt::Component;

constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kFramesPerCycle = 6;
constexpr int kPhysicsStepsPerCycle = 5;
// Which frames of the cycle run a physics step, as the world's accumulator hands them out from rest.
constexpr bool kPhysicsInFrame[kFramesPerCycle] = {false, true, true, true, true, true};

// Every hook does a few float updates of its own state, so none of them is free to drop.
class Drifter : public Component {
 public:
  void onStart() override { started = true; }
  void onPhysicsStep() override {
    velocity += acceleration * 0.02f;
    position += velocity * 0.02f;
    acceleration = -0.5f * position;
    ++physicsSteps;
  }
  void onFrame() override { phase = phase * 0.99f + position * 0.01f; }
  void onAfterFrame() override { shown = phase + velocity * 0.5f; }
  void onGui() override { gauge = gauge * 0.75f + shown * 0.25f; }

  bool started = false;
  long physicsSteps = 0;
  float position = 1, velocity = 0, acceleration = 0;
  float phase = 0, shown = 0, gauge = 0;
};

// The one component of its type in a lookup scene, made last so a walk over the scene meets it last.
class Beacon : public Component {};

// A world with no scenes, the way the runner builds one, plus `count` objects carrying a Drifter each.
struct BenchWorld {
  explicit BenchWorld(int count) {
    hunt::BuildSettings build;
    build.packageId = "com.example.hunt";
    build.origin = "frame benchmark";
    hunt::WorldServices services;
    services.log = [](std::string_view) {};
    services.diagnostics = [this](std::string_view) { ++diagnostics; };
    world = std::make_unique<hunt::WorldHost>(registry, std::make_shared<hunt::MemoryAssets>(), build,
                                          std::move(services));
    registry.add<Drifter>("Drifter");
    registry.add<Beacon>("Beacon");
    drifters.reserve(count);
    for (int i = 0; i < count; ++i)
      drifters.push_back(&world->createObject("Drifter " + std::to_string(i)).addComponent<Drifter>());
  }

  hunt::Registry registry;
  std::unique_ptr<hunt::WorldHost> world;
  std::vector<Drifter*> drifters;
  int diagnostics = 0;
};

// Fails the run when the two sides did not do the same work, so a wrong ratio cannot slip through.
// `cycles` is how many cycles of frames an iteration runs.
bool checkSteps(benchmark::State& state, long before, long after, int cycles = 1) {
  const long expected = static_cast<long>(state.iterations()) * kPhysicsStepsPerCycle * cycles;
  if (after - before == expected) return true;
  state.SkipWithError(("physics steps per cycle drifted: " + std::to_string(after - before) + " instead of " +
                       std::to_string(expected))
                          .c_str());
  return false;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Time per frame and per object-frame, read straight off the report.
void setCounters(benchmark::State& state, int count) {
  const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
  state.counters["per_frame"] = benchmark::Counter(kFramesPerCycle, perItem);
  state.counters["per_object_frame"] = benchmark::Counter(static_cast<double>(kFramesPerCycle) * count, perItem);
}

// One cycle of hand-made calls; `live` decides, per pass, whether a component gets its hook.
template <class Live>
void plainCycle(const std::vector<Component*>& components, Live&& live) {
  for (int f = 0; f < kFramesPerCycle; ++f) {
    if (kPhysicsInFrame[f])
      for (Component* c : components)
        if (live(*c)) c->onPhysicsStep();
    for (Component* c : components)
      if (live(*c)) c->onFrame();
    for (Component* c : components)
      if (live(*c)) c->onAfterFrame();
    for (Component* c : components)
      if (live(*c)) c->onGui();
  }
}

void BM_WorldFrames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchWorld bench(count);
  // Whole cycles, so the measured cycles start with the accumulator at rest like the first one.
  for (int i = 0; i < 2 * kFramesPerCycle; ++i) bench.world->step(kFrameTime);
  for (Drifter* d : bench.drifters)
    if (!d->started) {
      state.SkipWithError("a component was never started by the warm-up frames");
      return;
    }
  Drifter& sample = *bench.drifters.back();
  const long before = sample.physicsSteps;
  for (auto _ : state) {
    for (int f = 0; f < kFramesPerCycle; ++f) bench.world->step(kFrameTime);
    benchmark::DoNotOptimize(sample.gauge);
    benchmark::ClobberMemory();
  }
  if (bench.diagnostics > 0) state.SkipWithError("the world reported a problem during the frames");
  if (!checkSteps(state, before, sample.physicsSteps)) return;
  setCounters(state, count);
}

// The same hooks through the same virtual calls, on components no world knows about.
void BM_PlainLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Component>> owned;
  owned.reserve(count);
  for (int i = 0; i < count; ++i) owned.push_back(std::make_unique<Drifter>());
  std::vector<Component*> components;
  for (auto& c : owned) components.push_back(c.get());
  for (Component* c : components) c->onStart();
  // Keeps the compiler from knowing what the pointers point at, as the world's own loop does not know.
  benchmark::DoNotOptimize(components.data());
  benchmark::ClobberMemory();

  auto& sample = static_cast<Drifter&>(*owned.back());
  const long before = sample.physicsSteps;
  for (auto _ : state) {
    plainCycle(components, [](const Component&) { return true; });
    benchmark::DoNotOptimize(sample.gauge);
    benchmark::ClobberMemory();
  }
  if (!checkSteps(state, before, sample.physicsSteps)) return;
  setCounters(state, count);
}

// Whole cycles of the world's frames, so the measured ones start with the accumulator at rest, and its
// components in a list the compiler knows nothing about, as the world's own loop does not.
std::vector<Component*> warmedUp(BenchWorld& bench) {
  for (int i = 0; i < 2 * kFramesPerCycle; ++i) bench.world->step(kFrameTime);
  std::vector<Component*> components(bench.drifters.begin(), bench.drifters.end());
  benchmark::DoNotOptimize(components.data());
  benchmark::ClobberMemory();
  return components;
}

// Where a gap between the two comes from: the same hand-made loop over the world's own components
// (so the memory layout is the world's), first with no checks, then with the component-only checks,
// then also asking the owning object whether it is active, as the world does before every call.
template <class Live>
void plainOverWorld(benchmark::State& state, Live&& live) {
  const int count = static_cast<int>(state.range(0));
  BenchWorld bench(count);
  const std::vector<Component*> components = warmedUp(bench);
  Drifter& sample = *bench.drifters.back();
  const long before = sample.physicsSteps;
  for (auto _ : state) {
    plainCycle(components, live);
    benchmark::DoNotOptimize(sample.gauge);
    benchmark::ClobberMemory();
  }
  if (!checkSteps(state, before, sample.physicsSteps)) return;
  setCounters(state, count);
}

void BM_PlainOverWorldLayout(benchmark::State& state) {
  plainOverWorld(state, [](const Component&) { return true; });
}
void BM_PlainOverWorldComponentChecks(benchmark::State& state) {
  plainOverWorld(state, [](const Component& c) { return c.enabled() && c.alive(); });
}
void BM_PlainOverWorldObjectChecks(benchmark::State& state) {
  plainOverWorld(state, [](const Component& c) { return c.enabled() && c.alive() && c.object().activeInHierarchy(); });
}

// The time this thread has run: a turn in which another process takes the core is not charged for the
// time it waited.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The ratio itself, steady on a shared machine whose speed drifts by tens of percent within seconds:
// each iteration times one cycle of the world's frames and one cycle of the plain loop over the very
// same components, in turns (the order swapped every iteration, so neither side always finds the
// caches as the other left them). Both sides see the same phase of the machine, and the median of
// the iterations' ratios leaves out an iteration in which another process took the core.
void BM_WorldAgainstPlainLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BenchWorld bench(count);
  const std::vector<Component*> components = warmedUp(bench);
  auto worldCycle = [&] {
    for (int f = 0; f < kFramesPerCycle; ++f) bench.world->step(kFrameTime);
  };
  auto plain = [&] { plainCycle(components, [](const Component&) { return true; }); };
  auto timed = [](auto&& run) {
    const double start = threadSeconds();
    run();
    benchmark::ClobberMemory();
    return threadSeconds() - start;
  };
  std::vector<double> worldTimes, plainTimes, ratios;
  Drifter& sample = *bench.drifters.back();
  const long before = sample.physicsSteps;
  bool worldFirst = true;
  for (auto _ : state) {
    double world = 0, plainTime = 0;
    if (worldFirst) {
      world = timed(worldCycle);
      plainTime = timed(plain);
    } else {
      plainTime = timed(plain);
      world = timed(worldCycle);
    }
    worldFirst = !worldFirst;
    benchmark::DoNotOptimize(sample.gauge);
    worldTimes.push_back(world);
    plainTimes.push_back(plainTime);
    ratios.push_back(world / plainTime);
  }
  if (bench.diagnostics > 0) state.SkipWithError("the world reported a problem during the frames");
  if (!checkSteps(state, before, sample.physicsSteps, 2)) return;
  state.counters["world_per_frame"] = median(worldTimes) / kFramesPerCycle;
  state.counters["plain_per_frame"] = median(plainTimes) / kFramesPerCycle;
  state.counters["world_over_plain"] = median(ratios);
}

// The world's frame and the plain loop over its layout side by side at each size, so the two cases
// whose ratio is the goal run one right after the other, not a dozen cases apart on a machine whose
// speed drifts.
BENCHMARK(BM_WorldFrames)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOverWorldLayout)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldFrames)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOverWorldLayout)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldFrames)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOverWorldLayout)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldAgainstPlainLoop)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOverWorldComponentChecks)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOverWorldObjectChecks)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// A scene of `range(0)` objects of which `range(1)` carry the tag counted.
void BM_CountWithTag(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int tagged = static_cast<int>(state.range(1));
  BenchWorld bench(0);
  // The tagged objects are spread over the scene, not bunched at its start.
  const int spacing = count / tagged;
  for (int i = 0; i < count; ++i) {
    hunt::SceneObject& o = bench.world->createObject("Object " + std::to_string(i));
    if (i % spacing == 0 && i / spacing < tagged) o.setTag("Deer");
  }
  bench.world->step(kFrameTime);
  int found = 0;
  for (auto _ : state) {
    found = bench.world->countWithTag("Deer");
    benchmark::DoNotOptimize(found);
  }
  if (found != tagged)
    state.SkipWithError(("counted " + std::to_string(found) + " deer, the scene has " + std::to_string(tagged)).c_str());
}

BENCHMARK(BM_CountWithTag)
    ->ArgNames({"objects", "tagged"})
    ->Args({10'000, 10})
    ->Args({10'000, 1'000})
    ->Args({1'000, 10});

// Lookups in a scene of `range(0)` objects, each with a Drifter under a holder of its own; the object
// looked for is the last one made, where a walk over the whole scene would find it last.
struct LookupWorld {
  explicit LookupWorld(int count) : bench(0) {
    for (int i = 0; i < count; ++i) {
      hunt::SceneObject& holder = bench.world->createObject("Holder " + std::to_string(i));
      bench.world->createObject("Object " + std::to_string(i), &holder).addComponent<Drifter>();
    }
    hunt::SceneObject& last = bench.world->createObject("Last");
    target = &bench.world->createObject("GunView", &last);
    beacon = &target->addComponent<Beacon>();
    bench.world->step(kFrameTime);
  }
  BenchWorld bench;
  hunt::SceneObject* target;
  Beacon* beacon;
};

void checkFound(benchmark::State& state, const void* found, const void* wanted, const char* what) {
  if (found != wanted) state.SkipWithError((std::string("the lookup by ") + what + " found the wrong thing").c_str());
}

void BM_FindByName(benchmark::State& state) {
  LookupWorld scene(static_cast<int>(state.range(0)));
  hunt::SceneObject* found = nullptr;
  for (auto _ : state) {
    found = scene.bench.world->findByName("GunView");
    benchmark::DoNotOptimize(found);
  }
  checkFound(state, found, scene.target, "name");
}

void BM_FindByPath(benchmark::State& state) {
  LookupWorld scene(static_cast<int>(state.range(0)));
  hunt::SceneObject* found = nullptr;
  for (auto _ : state) {
    found = scene.bench.world->findByPath("Last/GunView");
    benchmark::DoNotOptimize(found);
  }
  checkFound(state, found, scene.target, "path");
}

void BM_FindComponentByType(benchmark::State& state) {
  LookupWorld scene(static_cast<int>(state.range(0)));
  Beacon* found = nullptr;
  for (auto _ : state) {
    found = scene.bench.world->findComponent<Beacon>();
    benchmark::DoNotOptimize(found);
  }
  checkFound(state, found, scene.beacon, "component type");
}

BENCHMARK(BM_FindByName)->ArgName("objects")->Arg(1'000)->Arg(100'000);
BENCHMARK(BM_FindByPath)->ArgName("objects")->Arg(1'000)->Arg(100'000);
BENCHMARK(BM_FindComponentByType)->ArgName("objects")->Arg(1'000)->Arg(100'000);

}  // namespace
