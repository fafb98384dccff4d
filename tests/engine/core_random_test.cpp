// The world's random numbers: one seeded generator, so a run with the same seed repeats exactly.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// A mix of every kind of draw, as a spawner would make them.
std::vector<float> draws(std::uint32_t seed) {
  TestWorld t;
  EXPECT_TRUE(t.start(seed));
  Random& r = t.world->random();
  std::vector<float> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(static_cast<float>(r.range(0, 10)));
    out.push_back(r.range(-5.0f, 5.0f));
    out.push_back(r.value());
    out.push_back(r.rotation().y);
    out.push_back(r.insideUnitSphere().x);
  }
  return out;
}

TEST(CoreRandomTest, TheSameSeedGivesTheSameSequence) {
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
}

TEST(CoreRandomTest, RangesStayInsideTheirBounds) {
  TestWorld t;
  ASSERT_TRUE(t.start(3));
  Random& r = t.world->random();
  std::set<int> spawnPoints;
  for (int i = 0; i < 2000; ++i) {
    int n = r.range(0, 10);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 10) << "the top of an integer range is exclusive";
    spawnPoints.insert(n);
    float f = r.range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
    ASSERT_LE(r.insideUnitSphere().length(), 1.0f);
  }
  EXPECT_EQ(spawnPoints.size(), 10u) << "every spawn point can be drawn";
  EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its bottom";
  EXPECT_EQ(r.range(5, 2), 5);
  EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
}

}  // namespace
}  // namespace hunt
