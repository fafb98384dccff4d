/*
 * Works out figures in milliseconds from frame times kept in seconds; without frames, the mean and
 * the percentile are 0.
 */
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace hunt::desktop {

double FrameStats::meanMs() const {
  if (times_.empty()) return 0;
  return 1000.0 * std::accumulate(times_.begin(), times_.end(), 0.0) / static_cast<double>(times_.size());
}

double FrameStats::p99Ms() const {
  if (times_.empty()) return 0;
  // Sorted as a copy, since recent() relies on the order in which frames were added.
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest time with at least 99 % of frames at or below it.
  size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
  // For 150 frames the rank is ceil(148.5) = 149, which is index 148.
  return 1000.0 * sorted[std::max<size_t>(rank, 1) - 1];
}

FrameStats FrameStats::recent(size_t count) const {
  FrameStats s;
  size_t from = times_.size() > count ? times_.size() - count : 0;
  s.times_.assign(times_.begin() + static_cast<long>(from), times_.end());
  return s;
}

std::string FrameStats::summary() const {
  char text[128];
  std::snprintf(text, sizeof text, "frames %zu, mean %.2f ms, p99 %.2f ms", frames(), meanMs(), p99Ms());
  return text;
}

}  // namespace hunt::desktop
