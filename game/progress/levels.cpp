/*
 * Holds the level table as compile-time data and answers lookups by number, by region and place,
 * and from a row back to its number. wellOrdered checks the row order during the build, and
 * regionRows derives each region's slice from the same table, so the lookups are index arithmetic
 * with a bounds check, not a search.
 */
#include "game/progress/levels.h"

#include <array>
#include <iterator>

namespace game {

namespace {

using enum Region;

// Region, level in region, time limit (s), animal, count.
constexpr LevelInfo kLevels[] = {
    {Jungle, 1, 80, "Gazelle", 3},      {Jungle, 2, 100, "Tiger", 4},     {Jungle, 3, 110, "Elephant", 5},
    {Jungle, 4, 130, "Zebra", 6},       {Jungle, 5, 150, "cheetah", 8},   {Jungle, 6, 160, "Rhino", 10},
    {Desert, 1, 80, "Lion", 2},         {Desert, 2, 100, "Gazelle", 4},   {Desert, 3, 120, "Zebra", 5},
    {Desert, 4, 140, "Tiger", 7},       {Desert, 5, 160, "Rhino", 8},     {Desert, 6, 170, "Elephant", 10},
    {Mountain, 1, 70, "cheetah", 2},    {Mountain, 2, 90, "Zebra", 4},    {Mountain, 3, 110, "Rhino", 6},
    {Mountain, 4, 130, "Lion", 8},      {Mountain, 5, 150, "Gazelle", 9}, {Mountain, 6, 160, "Elephant", 10},
    {Snow, 1, 80, "Tiger", 2},          {Snow, 2, 100, "Rhino", 4},       {Snow, 3, 120, "Lion", 6},
    {Snow, 4, 140, "cheetah", 7},       {Snow, 5, 160, "Gazelle", 9},     {Snow, 6, 170, "Elephant", 10},
};

// The readers find a level by number or by (region, level in region); both only hold when the rows
// run region by region, each region counting up from 1.
constexpr bool wellOrdered() {
  // The place the next row must have within its region; it returns to 1 when the region changes.
  int expected = 1;
  for (size_t i = 0; i < std::size(kLevels); ++i) {
    if (i > 0 && kLevels[i].region != kLevels[i - 1].region) {
      // Regions must follow the enum's order, which also means that a region cannot resume once
      // another has begun.
      if (static_cast<int>(kLevels[i].region) < static_cast<int>(kLevels[i - 1].region)) return false;
      expected = 1;
    }
    // Compares first and then advances, so after Jungle 3 the next Jungle row must be 4. A
    // negative count or a null animal fails too.
    if (kLevels[i].levelInRegion != expected++ || kLevels[i].count < 0 || !kLevels[i].animal) return false;
  }
  return true;
}
static_assert(wellOrdered(), "the level catalogue must run region by region, each from level 1");

// Indexed by the enum's value, so the names must stay in the order of Region.
constexpr std::array<const char*, kRegionCount> kRegionNames = {"Jungle", "Desert", "Mountain", "Snow"};

// Where each region's rows begin and end: the spawner asks by region every frame.
struct RegionRows {
  // end is one past the region's last row; a region without rows keeps 0 and 0, which no lookup
  // can match.
  size_t begin = 0, end = 0;
};
constexpr std::array<RegionRows, kRegionCount> regionRows() {
  std::array<RegionRows, kRegionCount> rows{};
  // Goes from the last row to the first: the first row met for a region fixes its end, and each
  // further one lowers begin. Desert fills rows 6 to 11, so row 11 sets end to 12 and row 6 leaves
  // begin at 6. The test comes before the decrement, so row 0 is still visited and the unsigned
  // index is not used after it wraps.
  for (size_t i = std::size(kLevels); i-- > 0;) {
    RegionRows& r = rows[static_cast<size_t>(kLevels[i].region)];
    if (r.end == 0) r.end = i + 1;
    r.begin = i;
  }
  return rows;
}
constexpr std::array<RegionRows, kRegionCount> kRegionRows = regionRows();

}  // namespace

std::span<const LevelInfo> levelCatalogue() { return kLevels; }

int levelCount() { return static_cast<int>(std::size(kLevels)); }

const LevelInfo* levelInfo(int levelNo) {
  if (levelNo < 1 || levelNo > levelCount()) return nullptr;
  return &kLevels[levelNo - 1];
}

const LevelInfo* levelInfo(Region region, int levelInRegion) {
  const auto r = static_cast<size_t>(region);
  // As an unsigned index a negative region becomes very large, so one comparison covers both ends.
  if (r >= kRegionRows.size() || levelInRegion < 1) return nullptr;
  // Desert level 3 is 6 + 2 = row 8, which is below end 12. Desert level 7 would be row 12, the
  // first of Mountain, and the end check turns it into nullptr.
  const size_t at = kRegionRows[r].begin + static_cast<size_t>(levelInRegion - 1);
  return at < kRegionRows[r].end ? &kLevels[at] : nullptr;
}

// Works by pointer distance, so the argument must be a reference into the table itself, not a copy
// of a row.
int levelNumber(const LevelInfo& level) { return static_cast<int>(&level - kLevels) + 1; }

const char* regionName(Region region) { return kRegionNames[static_cast<size_t>(region)]; }

std::string launchCommandName(const LevelInfo& level) {
  return std::string(1, regionName(level.region)[0]) + "Level" + std::to_string(level.levelInRegion);
}

}  // namespace game
