#pragma once
// The broad phase of the physics step: which of many axis-aligned boxes overlap. The boxes are
// dropped into square cells on the ground plane, so only neighbours are compared however the objects
// line up; a box that spans more than a few cells is compared with all. A handful of boxes is simply
// compared all with all.
//
// Its memory is kept from one call to the next, and what each call clears is what it wrote: the cells
// are numbered as the boxes first reach them (a table whose entries from earlier calls are told
// apart by a stamp, never swept), so a step costs what its boxes touch, not the extent of the ground
// they spread over.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/geometry.h"

namespace hunt {

class BroadPhase {
 public:
  // A box and what the caller knows it by.
  using Box = std::pair<Bounds, std::size_t>;

  // Every pair of boxes that overlap within `slop`, each once, as the boxes' own payloads, into `out`
  // (cleared first). The order follows the cells, not the boxes.
  void overlappingPairs(std::span<const Box> boxes, float slop, std::vector<std::pair<std::size_t, std::size_t>>& out);

  // Up to this many boxes are compared all with all, without cells.
  static constexpr std::size_t kAllPairsUpTo = 32;

  // Drops from boxes[moving..] those that cannot overlap any of boxes[0..moving) within `slop`. The
  // caller never pairs two boxes that stay put, and scenery is most of a scene's boxes, so the broad
  // phase then costs what the moving boxes come near. Few boxes are compared directly, and only the
  // still ones that overlap a moving one stay; many go to coarse cells on the ground plane, where a
  // box too large or too far out for them is kept (and when it is a moving one, every box is).
  void keepNearMoving(std::vector<Box>& boxes, std::size_t moving, float slop);
  // Up to this many moving-still pairs, the still boxes are compared with the moving ones directly.
  static constexpr std::size_t kDirectUpTo = 256;

  // Every pair of boxes that overlap within `slop` and of which at least one is among
  // boxes[0..moving), each once, into `out` (cleared first), in no particular order; pairs of two
  // still boxes may come too, for the caller to pass over. While the moving boxes times all the
  // boxes are at most kDirectUpTo, the moving ones are compared with the rest directly; up to
  // kSweepUpTo boxes are swept along x; more go through keepNearMoving (which may drop still boxes
  // from `boxes`) and overlappingPairs.
  void pairsWithMoving(std::vector<Box>& boxes, std::size_t moving, float slop,
                       std::vector<std::pair<std::size_t, std::size_t>>& out);
  // Up to this many boxes, pairsWithMoving sweeps them along x; more go to the cells.
  static constexpr std::size_t kSweepUpTo = 512;

  // How many cell numbers the last call handed out (for tests and benchmarks).
  std::size_t cellsUsed() const { return cellCount_; }

 private:
  struct CellSpan {
    std::int64_t x0, z0, x1, z1;
  };
  struct Bucket {
    std::uint64_t key = 0;
    std::uint32_t cell = 0;
    std::uint32_t stamp = 0;  // the call that wrote it; other calls see it as empty
  };

  std::uint32_t cellNumber(std::uint64_t key);
  void prepareTable(std::size_t slots);

  std::vector<CellSpan> spans_;
  std::vector<std::size_t> large_;
  std::vector<bool> isLarge_;
  std::vector<std::pair<std::uint64_t, std::size_t>> slotKeys_;  // (cell key, box)
  std::vector<std::pair<std::uint32_t, std::size_t>> slots_;     // (cell number, box)
  std::vector<std::pair<std::uint32_t, std::size_t>> sorted_;
  std::vector<std::uint32_t> cellStart_;
  std::vector<std::uint64_t> cellKeys_;  // by cell number
  std::vector<Bucket> table_;            // cell key -> cell number; a power of two long
  std::vector<std::uint64_t> movingCells_;  // keepNearMoving's coarse cells, sorted
  // pairsWithMoving's sweep: each box's left edge, and the boxes in that order (kept for the next call).
  void sortSweep(std::size_t count);
  std::vector<float> sweepLeft_;
  std::vector<std::uint32_t> sweepOrder_;
  std::uint32_t stamp_ = 0;
  std::uint32_t cellCount_ = 0;
};

}  // namespace hunt
