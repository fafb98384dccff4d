#pragma once
// The numbering of the main game's 24 levels: four regions of six, in the order Jungle, Desert,
// Mountain, Snow.

#include <optional>

namespace game {

enum class Region { Jungle, Desert, Mountain, Snow };

struct RegionLevel {
  Region region;
  int level;  // 1–6 within the region
};

// Level 9 is the third level of the Desert; numbers outside 1–24 belong to no region.
inline std::optional<RegionLevel> regionLevelOf(int levelNo) {
  if (levelNo < 1 || levelNo > 24) return std::nullopt;
  return RegionLevel{static_cast<Region>((levelNo - 1) / 6), (levelNo - 1) % 6 + 1};
}

}  // namespace game
