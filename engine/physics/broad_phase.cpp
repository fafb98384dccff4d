#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hunt {

namespace {

std::uint64_t keyOf(std::int64_t x, std::int64_t z) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

std::size_t hashOf(std::uint64_t key) {
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdull;
  key ^= key >> 33;
  return static_cast<std::size_t>(key);
}

}  // namespace

// A table at least twice as long as the slots keeps the probes short. Entries of earlier calls stay
// where they are: a new stamp makes them read as empty.
void BroadPhase::prepareTable(std::size_t slots) {
  std::size_t want = 64;
  while (want < 2 * slots) want *= 2;
  if (table_.size() < want || ++stamp_ == 0) {
    table_.assign(std::max(want, table_.size()), Bucket{});
    stamp_ = 1;
  }
  cellCount_ = 0;
  cellKeys_.clear();
}

std::uint32_t BroadPhase::cellNumber(std::uint64_t key) {
  const std::size_t mask = table_.size() - 1;
  for (std::size_t at = hashOf(key) & mask;; at = (at + 1) & mask) {
    Bucket& b = table_[at];
    if (b.stamp != stamp_) {
      b = {key, cellCount_++, stamp_};
      cellKeys_.push_back(key);
      return b.cell;
    }
    if (b.key == key) return b.cell;
  }
}

void BroadPhase::keepNearMoving(std::vector<Box>& boxes, std::size_t moving, float slop) {
  constexpr double kCell = 32;
  constexpr std::int64_t kMostCells = 64;
  constexpr double kReach = 1e9;
  // Calls `visit` with each coarse cell the box reaches; false when it reaches too many.
  auto cellsOf = [&](const Bounds& b, auto&& visit) {
    const double lo[2] = {(b.min.x - slop) / kCell, (b.min.z - slop) / kCell};
    const double hi[2] = {(b.max.x + slop) / kCell, (b.max.z + slop) / kCell};
    for (double v : {lo[0], lo[1], hi[0], hi[1]})
      if (!(std::fabs(v) < kReach)) return false;
    const std::int64_t x0 = static_cast<std::int64_t>(std::floor(lo[0])), z0 = static_cast<std::int64_t>(std::floor(lo[1]));
    const std::int64_t x1 = static_cast<std::int64_t>(std::floor(hi[0])), z1 = static_cast<std::int64_t>(std::floor(hi[1]));
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) return false;
    for (std::int64_t x = x0; x <= x1; ++x)
      for (std::int64_t z = z0; z <= z1; ++z)
        if (visit(keyOf(x, z))) return true;
    return true;
  };
  moving = std::min(moving, boxes.size());
  // Few boxes each side: comparing each still box with every moving one costs less than the cells,
  // and keeps only the boxes that pair.
  if (moving * (boxes.size() - moving) <= kDirectUpTo) {
    auto pairsWithMoving = [&](const Box& box) {
      for (std::size_t n = 0; n < moving; ++n)
        if (boxes[n].first.overlaps(box.first, slop)) return true;
      return false;
    };
    boxes.erase(std::remove_if(boxes.begin() + static_cast<std::ptrdiff_t>(moving), boxes.end(),
                               [&](const Box& box) { return !pairsWithMoving(box); }),
                boxes.end());
    return;
  }
  movingCells_.clear();
  Bounds around{};  // all the moving boxes: most scenery is far outside it, a few compares away
  for (std::size_t n = 0; n < moving; ++n) {
    const Bounds& b = boxes[n].first;
    if (!cellsOf(b, [&](std::uint64_t key) { movingCells_.push_back(key); return false; })) return;
    if (n == 0) around = b;
    around.min = {std::min(around.min.x, b.min.x), std::min(around.min.y, b.min.y), std::min(around.min.z, b.min.z)};
    around.max = {std::max(around.max.x, b.max.x), std::max(around.max.y, b.max.y), std::max(around.max.z, b.max.z)};
  }
  std::sort(movingCells_.begin(), movingCells_.end());
  movingCells_.erase(std::unique(movingCells_.begin(), movingCells_.end()), movingCells_.end());
  auto near = [&](const Box& box) {
    if (moving == 0) return false;
    const Bounds& b = box.first;
    if (geometry::isFinite(b.min) && geometry::isFinite(b.max) && !around.overlaps(b, 2 * slop)) return false;
    bool found = false;
    auto inMovingCell = [&](std::uint64_t key) {
      return found = std::binary_search(movingCells_.begin(), movingCells_.end(), key);
    };
    return !cellsOf(box.first, inMovingCell) || found;
  };
  boxes.erase(std::remove_if(boxes.begin() + static_cast<std::ptrdiff_t>(moving), boxes.end(),
                             [&](const Box& box) { return !near(box); }),
              boxes.end());
}

// Sorted by their left edges, each box meets only the boxes whose left edges come before its right
// edge; a box with no number for either edge overlaps nothing.
void BroadPhase::pairsWithMoving(std::vector<Box>& boxes, std::size_t moving, float slop,
                                 std::vector<std::pair<std::size_t, std::size_t>>& out) {
  moving = std::min(moving, boxes.size());
  if (boxes.size() > kSweepUpTo) {
    keepNearMoving(boxes, moving, slop);
    overlappingPairs(boxes, slop, out);
    return;
  }
  out.clear();
  cellCount_ = 0;
  const Box* box = boxes.data();
  // A few moving boxes among a few others (a hunt's animals and spent shells) are compared directly:
  // fewer instructions than sorting them.
  if (moving * boxes.size() <= kDirectUpTo) {
    for (std::size_t i = 0; i < moving; ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        if (box[i].first.overlaps(box[j].first, slop)) out.emplace_back(box[i].second, box[j].second);
    return;
  }
  // Boxes whose left or right edge is not a number overlap nothing: they sort last and are passed
  // over.
  const std::size_t count = boxes.size();
  std::vector<float>& left = sweepLeft_;
  left.resize(count);
  for (std::size_t n = 0; n < count; ++n)
    left[n] = std::isnan(box[n].first.min.x) || std::isnan(box[n].first.max.x) ? std::numeric_limits<float>::infinity()
                                                                               : box[n].first.min.x;
  sortSweep(count);
  const std::vector<std::uint32_t>& order = sweepOrder_;
  for (std::size_t a = 0; a < count; ++a) {
    const std::size_t i = order[a];
    const Bounds bounds = box[i].first;
    if (std::isnan(bounds.min.x) || std::isnan(bounds.max.x)) continue;
    const float right = bounds.max.x + slop;
    for (std::size_t b = a + 1; b < count && !(left[order[b]] > right); ++b) {
      const std::size_t j = order[b];
      if ((i < moving || j < moving) && bounds.overlaps(box[j].first, slop)) out.emplace_back(box[i].second, box[j].second);
    }
  }
}

// The boxes come in the same order call after call and move little between two steps, so the last
// call's order is nearly sorted and sorting from it takes about one pass. A new set of boxes (or a
// shuffled one) starts from their own order, and past a few shifts a box goes to a full sort.
void BroadPhase::sortSweep(std::size_t count) {
  std::vector<std::uint32_t>& order = sweepOrder_;
  const std::vector<float>& left = sweepLeft_;
  if (order.size() != count) {
    order.resize(count);
    for (std::size_t n = 0; n < count; ++n) order[n] = static_cast<std::uint32_t>(n);
  }
  std::size_t budget = 8 * count;
  for (std::size_t k = 1; k < count; ++k) {
    const std::uint32_t v = order[k];
    const float key = left[v];
    std::size_t m = k;
    for (; m > 0 && left[order[m - 1]] > key && budget > 0; --m, --budget) order[m] = order[m - 1];
    order[m] = v;
    if (budget == 0) {
      std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return left[a] < left[b]; });
      return;
    }
  }
}

void BroadPhase::overlappingPairs(std::span<const Box> boxes, float slop,
                                  std::vector<std::pair<std::size_t, std::size_t>>& out) {
  out.clear();
  if (boxes.size() < 2) return;
  // A few boxes (a hunt holds about ten colliders, and a few dozen while spent shells lie about) are
  // compared all with all: fewer instructions than numbering their cells.
  if (boxes.size() <= kAllPairsUpTo) {
    cellCount_ = 0;
    for (std::size_t m = 0; m < boxes.size(); ++m)
      for (std::size_t n = m + 1; n < boxes.size(); ++n)
        if (boxes[m].first.overlaps(boxes[n].first, slop)) out.emplace_back(boxes[m].second, boxes[n].second);
    return;
  }
  // Cells twice the mean width of a box: most boxes then sit in one to four cells.
  double width = 0;
  for (const auto& [b, i] : boxes) width += std::max(b.max.x - b.min.x, b.max.z - b.min.z);
  width /= static_cast<double>(boxes.size());
  const double cell = std::isfinite(width) ? std::clamp(2 * width, 0.25, 1e6) : 1.0;
  constexpr double kReach = 1e9;  // cell indices stay well inside 32 bits
  auto spanOf = [&](const Bounds& b, CellSpan& span) {
    const double lo[2] = {(b.min.x - 2 * slop) / cell, (b.min.z - 2 * slop) / cell};
    const double hi[2] = {(b.max.x + 2 * slop) / cell, (b.max.z + 2 * slop) / cell};
    for (double v : {lo[0], lo[1], hi[0], hi[1]})
      if (!(std::fabs(v) < kReach)) return false;
    span = {static_cast<std::int64_t>(std::floor(lo[0])), static_cast<std::int64_t>(std::floor(lo[1])),
            static_cast<std::int64_t>(std::floor(hi[0])), static_cast<std::int64_t>(std::floor(hi[1]))};
    return (span.x1 - span.x0 + 1) * (span.z1 - span.z0 + 1) <= 4;
  };

  spans_.resize(boxes.size());
  large_.clear();
  slots_.clear();
  prepareTable(4 * boxes.size());
  // The cells' keys first, then their numbers: the table is too large for the cache when the boxes
  // are many, and its entries are fetched a few cells ahead of being looked up.
  slotKeys_.clear();
  for (std::size_t n = 0; n < boxes.size(); ++n) {
    if (!spanOf(boxes[n].first, spans_[n])) {
      large_.push_back(n);
      continue;
    }
    for (std::int64_t x = spans_[n].x0; x <= spans_[n].x1; ++x)
      for (std::int64_t z = spans_[n].z0; z <= spans_[n].z1; ++z) slotKeys_.emplace_back(keyOf(x, z), n);
  }
  constexpr std::size_t kAhead = 16;
  const std::size_t mask = table_.size() - 1;
  for (std::size_t k = 0; k < slotKeys_.size(); ++k) {
    if (k + kAhead < slotKeys_.size()) __builtin_prefetch(&table_[hashOf(slotKeys_[k + kAhead].first) & mask]);
    slots_.emplace_back(cellNumber(slotKeys_[k].first), slotKeys_[k].second);
  }

  // Grouped by cell number, boxes of one cell in box order: a counting sort over the cells used.
  cellStart_.assign(cellCount_ + 1, 0);
  for (const auto& slot : slots_) ++cellStart_[slot.first + 1];
  for (std::size_t k = 1; k < cellStart_.size(); ++k) cellStart_[k] += cellStart_[k - 1];
  sorted_.resize(slots_.size());
  for (const auto& slot : slots_) sorted_[cellStart_[slot.first]++] = slot;

  auto test = [&](std::size_t m, std::size_t n) {
    if (boxes[m].first.overlaps(boxes[n].first, slop)) out.emplace_back(boxes[m].second, boxes[n].second);
  };
  for (std::size_t begin = 0; begin < sorted_.size();) {
    std::size_t end = begin + 1;
    while (end < sorted_.size() && sorted_[end].first == sorted_[begin].first) ++end;
    const std::uint64_t here = cellKeys_[sorted_[begin].first];
    for (std::size_t p = begin; p < end; ++p)
      for (std::size_t q = p + 1; q < end; ++q) {
        const CellSpan& a = spans_[sorted_[p].second];
        const CellSpan& b = spans_[sorted_[q].second];
        // A pair sharing several cells is tested in the first of them only.
        if (keyOf(std::max(a.x0, b.x0), std::max(a.z0, b.z0)) == here) test(sorted_[p].second, sorted_[q].second);
      }
    begin = end;
  }
  isLarge_.assign(boxes.size(), false);
  for (std::size_t n : large_) isLarge_[n] = true;
  for (std::size_t n : large_)
    for (std::size_t m = 0; m < boxes.size(); ++m)
      if (m != n && (!isLarge_[m] || m < n)) test(m, n);
}

}  // namespace hunt
