#pragma once
// One seeded generator per world: the same seed and the same inputs repeat a run exactly.

#include <cstdint>
#include <random>

#include "engine/math.h"

namespace hunt {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : engine_(seed), seed_(seed) {}
  void reseed(std::uint32_t seed) {
    engine_.raw.seed(seed);
    engine_.draws = 0;
    seed_ = seed;
  }

  // Where the generator stands: its seed and the raw numbers drawn since. A checkpoint keeps these
  // two instead of the generator's 624 words; `restore` draws the same count again.
  std::uint32_t seed() const { return seed_; }
  std::uint64_t draws() const { return engine_.draws; }
  void restore(std::uint32_t seed, std::uint64_t draws) {
    reseed(seed);
    engine_.raw.discard(draws);
    engine_.draws = draws;
  }

  // An integer in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive);
  // A float in [min, max].
  float range(float min, float max);
  // A float in [0, 1].
  float value();
  // A rotation drawn uniformly from all rotations.
  Quat rotation();
  Vec3 insideUnitSphere();

 private:
  // The generator, counting what the distributions draw from it.
  struct Counted {
    using result_type = std::mt19937::result_type;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    explicit Counted(std::uint32_t seed) : raw(seed) {}
    result_type operator()() {
      ++draws;
      return raw();
    }
    std::mt19937 raw;
    std::uint64_t draws = 0;
  };
  Counted engine_;
  std::uint32_t seed_;
};

}  // namespace hunt
