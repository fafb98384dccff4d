// The window's frame time: under vsync the clock's jitter snaps to whole refresh intervals (so a
// recording's still frames merge), off the grid it is the clock's to a tenth of a millisecond, and
// game time never drifts from the clock.

#include "desktop/frame_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using hunt::desktop::FrameClock;

TEST(FrameClockTest, EachFrameAsTheClockAndTheGridGiveIt) {
  struct Case {
    const char* what;
    // All in seconds; an interval of 0 means no vsync. The interval is rounded to a microsecond
    // before it is multiplied, so a missed refresh gives 2 * 0.016667 = 0.033334, not 0.033333.
    // The last two rows show the bounds of a frame: 0.1 at most and 0.0001 at least.
    double interval, measured, expected;
  } cases[] = {
      {"vsync, a little late", 1.0 / 60, 0.0171, 0.016667},
      {"vsync, a little early", 1.0 / 60, 0.0162, 0.016667},
      {"vsync, a missed refresh", 1.0 / 60, 0.0334, 0.033334},
      {"vsync at 144 Hz", 1.0 / 144, 0.0071, 0.006944},
      {"vsync that does not hold (300 fps)", 1.0 / 60, 0.0033, 0.0033},
      {"between two refreshes", 1.0 / 60, 0.025, 0.025},
      {"no vsync", 0, 0.0171, 0.0171},
      {"no vsync, rounded", 0, 0.01234567, 0.0123},
      {"a stall", 1.0 / 60, 5.0, 0.1},
      {"no time at all", 0, 0, 0.0001},
  };
  for (const Case& c : cases) {
    // A new clock for each case, so no difference between game and clock time is carried over from
    // the one before.
    FrameClock clock;
    clock.setRefreshInterval(c.interval);
    EXPECT_DOUBLE_EQ(clock.frameTime(c.measured), c.expected) << c.what;
  }
}

TEST(FrameClockTest, GameTimeKeepsToTheClock) {
  struct Case {
    const char* what;
    double interval, truePeriod, jitter;
  } cases[] = {
      {"a 60 Hz display", 1.0 / 60, 1.0 / 60, 0.0004},
      {"a 59.94 Hz display that says 60", 1.0 / 60, 1.001 / 60, 0.0004},
      {"vsync off at 97 fps", 0, 1.0 / 97, 0.002},
      {"vsync asked, not given", 1.0 / 60, 1.0 / 97, 0.002},
  };
  for (const Case& c : cases) {
    FrameClock clock;
    clock.setRefreshInterval(c.interval);
    std::mt19937 random(7);
    std::normal_distribution<double> jitter(0, c.jitter);
    double clockTime = 0, gameTime = 0;
    int snapped = 0;
    for (int i = 0; i < 20000; ++i) {
      double measured = c.truePeriod + jitter(random);
      double dt = clock.frameTime(measured);
      clockTime += measured;
      gameTime += dt;
      // Compared with the clock's own interval, since its rounding moves it further from 1.0 / 60
      // than the tolerance allows.
      if (c.interval > 0 && std::fabs(dt - clock.refreshInterval()) < 1e-12) ++snapped;
      // Checked on the running totals at every frame: they may differ by 15% of a 60 Hz frame plus
      // one 0.0001 s rounding step, 0.0026 s together.
      ASSERT_LE(std::fabs(gameTime - clockTime), 0.15 / 60 + 1e-4) << c.what << " at frame " << i;
    }
    if (c.interval > 0 && c.truePeriod == c.interval) {
      EXPECT_GT(snapped, 19000) << c.what << ": frames merge";
    }
  }
}

}  // namespace
