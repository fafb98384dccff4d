#pragma once
// One seeded generator per world: the same seed and the same inputs repeat a run exactly.

#include <cstdint>
#include <random>

#include "engine/math.h"

namespace hunt {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : engine_(seed) {}
  void reseed(std::uint32_t seed) { engine_.seed(seed); }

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
  std::mt19937 engine_;
};

}  // namespace hunt
