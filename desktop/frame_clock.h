#pragma once
// The window's frame time from the clock. Under vsync the display shows a frame every refresh
// interval, and the clock's jitter around it (a few tenths of a millisecond) is noise of the
// measurement: a frame within a small tolerance of a whole number of intervals runs with exactly
// that many intervals, so a recording's still frames merge into one `frame` line. The time the
// snapping leaves out or adds is owed to the next frames, so game time keeps to the clock. Without
// vsync, or off the grid, a frame runs with the clock's time to a tenth of a millisecond.
//
//   FrameClock clock;
//   clock.setRefreshInterval(vsync ? 1.0 / 60 : 0);
//   double dt = clock.frameTime(measuredSeconds);

#include <algorithm>
#include <cmath>

namespace hunt::desktop {

class FrameClock {
 public:
  // Longest frame the game steps (a stall, a breakpoint) and how far from the grid a frame snaps.
  static constexpr double kMaxFrame = 0.1, kMinFrame = 1e-4, kTolerance = 0.15;

  // The display's refresh interval while vsync is on; 0: no grid.
  void setRefreshInterval(double seconds) {
    // To microseconds, so the recorded line stays short ("frame 0.016667").
    interval_ = seconds > 0 ? std::round(seconds * 1e6) / 1e6 : 0;
  }
  double refreshInterval() const { return interval_; }

  double frameTime(double measured) {
    double due = owed_ + std::clamp(measured, kMinFrame, kMaxFrame);
    double dt = std::max(std::round(due * 1e4) / 1e4, kMinFrame);
    if (interval_ > 0) {
      double intervals = std::round(due / interval_);
      if (intervals >= 1 && std::fabs(due - intervals * interval_) <= kTolerance * interval_)
        dt = std::round(intervals * interval_ * 1e6) / 1e6;
    }
    dt = std::min(dt, kMaxFrame);
    owed_ = std::clamp(due - dt, -kMaxFrame, kMaxFrame);
    return dt;
  }

 private:
  double interval_ = 0;
  double owed_ = 0;  // clock time not yet given to a frame (negative: given ahead)
};

}  // namespace hunt::desktop
