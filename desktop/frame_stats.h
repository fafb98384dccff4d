#pragma once
// Frame times of a window session: how many frames, their mean and their 99th percentile.

#include <string>
#include <vector>

namespace hunt::desktop {

class FrameStats {
 public:
  void add(double seconds) { times_.push_back(seconds); }
  size_t frames() const { return times_.size(); }
  double meanMs() const;
  // The frame time that 99 % of frames stay within.
  double p99Ms() const;
  // The same figures over the last `count` frames (the F3 overlay's).
  FrameStats recent(size_t count) const;
  // "frames 600, mean 16.7 ms, p99 18.3 ms"
  std::string summary() const;

 private:
  std::vector<double> times_;
};

}  // namespace hunt::desktop
