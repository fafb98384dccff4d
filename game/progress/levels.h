#pragma once
// The level catalogue of the main game: one row per level, in play order. A level's number is its
// place in the catalogue (the first row is level 1); its region and its place within the region, its
// time limit and what it spawns are read from its row, and so are the launch command that starts it
// ("DLevel3" is the third level of the Desert) and the bounds every reader checks a number against.
//
// Changing a level's limit, animal or count is one row here; adding a level is one row too (its
// unlock key, "levelN", and its launch command follow from its place).

#include <optional>
#include <span>
#include <string>

namespace game {

enum class Region { Jungle, Desert, Mountain, Snow };
inline constexpr int kRegionCount = 4;

struct LevelInfo {
  Region region;
  int levelInRegion;   // 1, 2, ... within the region
  float timeLimit;     // seconds on the hunt's clock
  const char* animal;  // the animal template's exact name
  int count;           // how many of it the level spawns
};

// Every level, level 1 first.
std::span<const LevelInfo> levelCatalogue();
int levelCount();
// The row of level `levelNo`; nullptr for a number the catalogue does not hold (0 before any launch).
const LevelInfo* levelInfo(int levelNo);
// The row of the `levelInRegion`th level of `region`; nullptr when the region has no such level.
const LevelInfo* levelInfo(Region region, int levelInRegion);
// The level's number: its place in the catalogue.
int levelNumber(const LevelInfo& level);

// "Jungle", "Desert", "Mountain", "Snow".
const char* regionName(Region region);
// The launch command of the level's button: the region's initial, "Level", the level within the
// region ("JLevel1" … "SLevel6").
std::string launchCommandName(const LevelInfo& level);

}  // namespace game
