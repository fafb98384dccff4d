/*
 * Turns raw draws from the one counted engine into integers, floats, rotations and points, so the
 * order and number of calls decide every later result.
 */
#include "engine/core/random.h"

namespace hunt {

int Random::range(int min, int maxExclusive) {
  // An empty range draws nothing, so the draw count stays put; range(0, 3) yields 0, 1 or 2.
  if (maxExclusive <= min) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  // uniform_real_distribution is half-open; nudging the top keeps max itself reachable.
  float v = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine_);
  return v > max ? max : v;
}

float Random::value() { return range(0.0f, 1.0f); }

Quat Random::rotation() {
  // Uniform over all rotations (Shoemake's method).
  float u1 = std::uniform_real_distribution<float>(0, 1)(engine_);
  float u2 = std::uniform_real_distribution<float>(0, 2 * kPi)(engine_);
  float u3 = std::uniform_real_distribution<float>(0, 2 * kPi)(engine_);
  float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

Vec3 Random::insideUnitSphere() {
  std::uniform_real_distribution<float> d(-1, 1);
  for (;;) {
    // Draws again until the point falls inside the ball, so the number of draws varies from call
    // to call.
    Vec3 v{d(engine_), d(engine_), d(engine_)};
    if (v.lengthSquared() <= 1) return v;
  }
}

}  // namespace hunt
