// What making an object from a prepared template costs, in heap allocations as well as in time: every
// shipped template that the game instantiates while it runs, instantiated into a world of the hunt
// scene, with the heap's allocations counted around each instance (operator new is replaced in this
// executable only, so no other benchmark pays for the count).
//
//   build/bench/instantiate_bench --benchmark_counters_tabular=true
//
// *allocs_per_object* is the number to watch: heap allocations per scene object made, the instance's
// share of the world's lists included.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "bench/hunt_world.h"
#include "engine/engine.h"

namespace {

std::size_t gAllocations = 0;  // one thread: the world runs on the benchmark's

void* counted(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* countedAligned(std::size_t size, std::align_val_t align) {
  ++gAllocations;
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t align) { return countedAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return countedAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Instances are made in batches and destroyed between them, so the world never grows past a batch and
// the pools' reuse of freed memory is part of what is counted, as in a hunt.
void BM_Instantiate(benchmark::State& state, const char* templateName) {
  bench::HuntWorld scene(0);  // level 0 spawns no animals
  hunt::WorldHost& world = *scene.world;
  if (!world.loadTemplate(templateName)) {
    state.SkipWithError("the template does not load");
    return;
  }
  constexpr int kBatch = 64;
  std::size_t allocations = 0;
  std::size_t objects = 0;
  std::int64_t instances = 0;
  hunt::SceneObject* made[kBatch];
  for (auto _ : state) {
    state.PauseTiming();
    world.step(1.0 / 60);  // frees the last batch
    const std::size_t before = world.objectCount();
    state.ResumeTiming();
    const std::size_t counted = gAllocations;
    for (int i = 0; i < kBatch; ++i)
      made[i] = world.instantiate(templateName, hunt::Vec3{static_cast<float>(i), 0, 0}, hunt::Quat::identity());
    allocations += gAllocations - counted;
    state.PauseTiming();
    objects += world.objectCount() - before;
    instances += kBatch;
    for (hunt::SceneObject* o : made)
      if (o) world.destroy(*o);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(instances);
  state.counters["objects_per_instance"] = static_cast<double>(objects) / static_cast<double>(instances);
  state.counters["allocs_per_instance"] = static_cast<double>(allocations) / static_cast<double>(instances);
  state.counters["allocs_per_object"] = static_cast<double>(allocations) / static_cast<double>(objects);
}

// The templates a hunt makes while it runs: the animals, their dead bodies, the shot's puffs and shells.
BENCHMARK_CAPTURE(BM_Instantiate, Gazelle, "Gazelle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, Rhino, "Rhino")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, GazelleDead1, "GazelleDead1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, HitPuff, "HitPuff")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, Shell, "Shell")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate, GoodBullet, "GoodBullet")->Unit(benchmark::kMicrosecond);

}  // namespace
