// The runner prints numbers through shortestNumber on every build; it must write exactly what
// std::to_chars writes, or the page and the headless runner would print different lines.
#include "engine/core/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace hunt {
namespace {

template <class F>
std::string reference(F value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

template <class F>
std::vector<F> samples() {
  std::vector<F> v = {0, 1, -1, 0.5f, 0.1f, 1e-5f, 123456, 1234567, 1e7f, 1e15f, 1e16f, 1e21f, 1e22f, 3.14159f, 1.25e-7f,
                      100, 1000, 10000, 120, 0.001f, 2.5e-4f, 1e-4f, 65536, 1.0f / 3,
                      std::numeric_limits<F>::max(), std::numeric_limits<F>::min(), std::numeric_limits<F>::denorm_min(),
                      std::numeric_limits<F>::infinity(), -std::numeric_limits<F>::infinity(), -0.0f};
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Bit patterns cover every exponent; rounded values cover the numbers of scenes and scripts.
    if constexpr (sizeof(F) == 4) {
      std::uint32_t bits = static_cast<std::uint32_t>(random());
      F f;
      std::memcpy(&f, &bits, sizeof f);
      if (std::isfinite(f)) v.push_back(f);
    } else {
      std::uint64_t bits = random();
      F d;
      std::memcpy(&d, &bits, sizeof d);
      if (std::isfinite(d)) v.push_back(d);
    }
    v.push_back(static_cast<F>(static_cast<double>(random() % 200001) / 100.0 - 1000.0));
  }
  return v;
}

// Both forms: the one this build prints with, and the printf form the web build prints with.
TEST(ShortestNumberTest, WritesWhatToCharsWritesForFloatsAndDoubles) {
  for (float f : samples<float>()) {
    ASSERT_EQ(shortestNumber(f), reference(f)) << "float bits of " << f;
    ASSERT_EQ(portableShortestNumber(f), reference(f)) << "float bits of " << f;
  }
  for (double d : samples<double>()) {
    ASSERT_EQ(shortestNumber(d), reference(d)) << "double " << d;
    ASSERT_EQ(portableShortestNumber(d), reference(d)) << "double " << d;
  }
}

}  // namespace
}  // namespace hunt
