// The saved switches and level keys as the menus and the hunt share them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "game/progress/pref_keys.h"

namespace game {
namespace {

// Remembers the order of writes and saves.
class RecordingPrefs : public hunt::MemoryPrefStore {
 public:
  std::vector<std::string> events;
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
  const Case cases[] = {
      {std::nullopt, std::nullopt, "True", "True"},  // a fresh installation
      {"true", "False", "True", "False"},
      {"False", "", "False", "True"},
      {"no", "True", "True", "True"},
  };
  for (const Case& c : cases) {
    RecordingPrefs prefs;
    if (c.sound) prefs.MemoryPrefStore::setString("SoundOn", *c.sound);
    if (c.music) prefs.MemoryPrefStore::setString("MusicOn", *c.music);
    prefkeys::normaliseSwitches(prefs);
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

}  // namespace
}  // namespace game
