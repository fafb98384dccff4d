// The saved switches and level keys as the menus and the hunt share them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "game/progress/levels.h"
#include "game/progress/pref_keys.h"

namespace game {
namespace {

// Remembers the order of writes and saves.
class RecordingPrefs : public hunt::MemoryPrefStore {
 public:
  // Holds one entry per call, in call order: "key=value" for a write and "save" for a save, so a
  // single vector comparison checks values, order and count together.
  std::vector<std::string> events;
  // Logs the call first, then hands it to the base store, so the value is still stored as usual.
  void setString(std::string_view key, std::string_view value) override {
    events.push_back(std::string(key) + "=" + std::string(value));
    MemoryPrefStore::setString(key, value);
  }
  void save() override {
    events.push_back("save");
    MemoryPrefStore::save();
  }
};

TEST(SavedSwitches, NormalisingLeavesOnlyTrueOrFalseAndSavesAfterEach) {
  struct Case {
    std::optional<std::string> sound, music;  // nullopt: never written
    const char* soundAfter;
    const char* musicAfter;
  };
  // Only an exact "False" stays off; a missing, empty, lower-case or unknown value becomes "True".
  const Case cases[] = {
      {std::nullopt, std::nullopt, "True", "True"},  // a fresh installation
      {"true", "False", "True", "False"},
      {"False", "", "False", "True"},
      {"no", "True", "True", "True"},
  };
  for (const Case& c : cases) {
    RecordingPrefs prefs;
    // The qualified call bypasses the recording override, so the starting values leave no entries
    // in events.
    if (c.sound) prefs.MemoryPrefStore::setString("SoundOn", *c.sound);
    if (c.music) prefs.MemoryPrefStore::setString("MusicOn", *c.music);
    prefkeys::normaliseSwitches(prefs);
    // A value that is already right is still written and saved: in the second row "MusicOn=False"
    // must appear although it was "False" before.
    EXPECT_EQ(prefs.events, (std::vector<std::string>{std::string("SoundOn=") + c.soundAfter, "save",
                                                      std::string("MusicOn=") + c.musicAfter, "save"}))
        << "SoundOn " << c.sound.value_or("missing") << ", MusicOn " << c.music.value_or("missing");
  }
}

TEST(LevelKeys, AreTheWordAndTheNumberWithoutLeadingZeros) {
  EXPECT_EQ(prefkeys::levelKey(1), "level1");
  EXPECT_EQ(prefkeys::levelKey(24), "level24");
  EXPECT_EQ(prefkeys::guiLevelKey(2), "L2");
  EXPECT_EQ(prefkeys::guiLevelKey(9), "L9");
}

// The numbering every hunt part relies on, read from the level catalogue.
TEST(LevelCatalogue, NumbersRunRegionByRegionInSixes) {
  struct Case {
    int number;
    Region region;
    int inRegion;
    const char* command;
  };
  // The number is six for each earlier region plus the place in the region: Desert 3 is 6 + 3 = 9,
  // Mountain 6 is 12 + 6 = 18.
  const Case cases[] = {{1, Region::Jungle, 1, "JLevel1"},   {6, Region::Jungle, 6, "JLevel6"},
                        {7, Region::Desert, 1, "DLevel1"},   {9, Region::Desert, 3, "DLevel3"},
                        {18, Region::Mountain, 6, "MLevel6"}, {19, Region::Snow, 1, "SLevel1"},
                        {24, Region::Snow, 6, "SLevel6"}};
  ASSERT_EQ(levelCount(), 24);
  for (const Case& c : cases) {
    const LevelInfo* level = levelInfo(c.number);
    // Stops the test here on null, because the lines below dereference the pointer.
    ASSERT_NE(level, nullptr) << "level " << c.number << " is not in the catalogue";
    EXPECT_EQ(level->region, c.region) << "level " << c.number << " is in the " << regionName(level->region);
    EXPECT_EQ(level->levelInRegion, c.inRegion) << "level " << c.number;
    // Compares pointers, so both lookups must return the same catalogue entry, not an equal copy.
    EXPECT_EQ(levelInfo(c.region, c.inRegion), level) << "level " << c.number << " by region";
    EXPECT_EQ(levelNumber(*level), c.number);
    EXPECT_EQ(launchCommandName(*level), c.command) << "level " << c.number << "'s button";
  }
  for (int outside : {0, -1, 25})
    EXPECT_EQ(levelInfo(outside), nullptr) << "level " << outside << " should belong to no region";
  // A place past the sixth must not spill into the next region: 6 + 7 = 13 would be Mountain 1.
  EXPECT_EQ(levelInfo(Region::Desert, 7), nullptr);
  // Likewise, place 0 must not fall back to 18 + 0 = 18, which is Mountain 6.
  EXPECT_EQ(levelInfo(Region::Snow, 0), nullptr);
}

}  // namespace
}  // namespace game
