// The player's settings file: what it reads and writes, and that it is kept with the preference
// store's care (a file it cannot read is never written over, saves are atomic, unknown keys stay).

#include "engine/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/user_dirs.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;
using hunt::testing::readFile;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string before the change, because the pointer from getenv may
  // stop being valid once setenv or unsetenv runs. A null value removes the variable, which
  // differs from setting it to empty text.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty old_ means the variable did not exist before, so it is removed instead of being
    // left behind as an empty string.
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept and the destructor still uses it, so the name must outlive this
  // object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

class SettingsFileTest : public ::testing::Test {
 protected:
  // The store's callback captures the fixture, so a service must not outlive the test that opened
  // it. Services opened in one test all add to the same diagnostics list.
  std::unique_ptr<PlayerSettingsService> open(const fs::path& file) {
    return std::make_unique<PlayerSettingsService>(std::make_unique<FilePrefStore>(
        file, [this](std::string_view line) { diagnostics.emplace_back(line); }));
  }

  hunt::testing::ScratchDir scratch_{"hunt-settings"};
  // Initialised from scratch_, so it must stay declared after it.
  const fs::path dir_ = scratch_.path();
  std::vector<std::string> diagnostics;
};

// Numbers outside a range are moved to its nearest end ("250" gives 100, "-5" gives 0), while text
// that is no valid value leaves the default.
TEST(SettingsTest, ReadsWhatAPlayerWritesAndBringsValuesIntoRange) {
  struct Case {
    const char* key;
    const char* value;
    std::function<bool(const PlayerSettings&)> holds;
  };
  // "99999999999" does not fit in 32 bits, yet it must still end at the upper limit of 100 and not
  // wrap round or count as unreadable. The "key.Jump" row shows that the part after "key." becomes
  // the name in the keys map.
  for (const Case& c : std::vector<Case>{
           {"masterVolume", "0", [](const PlayerSettings& s) { return s.masterVolume == 0; }},
           {"masterVolume", "250", [](const PlayerSettings& s) { return s.masterVolume == 100; }},
           {"musicVolume", "-5", [](const PlayerSettings& s) { return s.musicVolume == 0; }},
           {"effectsVolume", "loud", [](const PlayerSettings& s) { return s.effectsVolume == 100; }},
           {"lookSensitivity", "1", [](const PlayerSettings& s) { return s.lookSensitivity == kMinLookSensitivity; }},
           {"lookSensitivity", "99999999999", [](const PlayerSettings& s) { return s.lookSensitivity == 100; }},
           {"windowWidth", "10", [](const PlayerSettings& s) { return s.windowWidth == kMinWindowSide; }},
           {"fullscreen", "on", [](const PlayerSettings& s) { return s.fullscreen; }},
           {"vsync", "off", [](const PlayerSettings& s) { return !s.vsync; }},
           {"vsync", "maybe", [](const PlayerSettings& s) { return s.vsync; }},
           {"invertY", "on", [](const PlayerSettings& s) { return s.invertY; }},
           {"touchControls", "hidden", [](const PlayerSettings& s) { return s.touchControls == TouchControlsMode::Hidden; }},
           {"touchControls", "sometimes", [](const PlayerSettings& s) { return s.touchControls == TouchControlsMode::Auto; }},
           {"pauseOnFocusLoss", "off", [](const PlayerSettings& s) { return !s.pauseOnFocusLoss; }},
           {"keepLastSession", "on", [](const PlayerSettings& s) { return s.keepLastSession; }},
           {"key.Jump", "J", [](const PlayerSettings& s) { return s.keys.at("Jump") == "J"; }}}) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // A new store for each row means that one key alone decides the result, and every other
    // setting is at its default.
    MemoryPrefStore store;
    store.setString(c.key, c.value);
    EXPECT_TRUE(c.holds(readSettings(store)));
  }
  MemoryPrefStore wrongKind;
  wrongKind.setInt("masterVolume", 40);  // a number where text belongs: the default stays
  EXPECT_EQ(readSettings(wrongKind).masterVolume, 100);
}

TEST_F(SettingsFileTest, AChangeIsSavedAtOnceAndKeysItDoesNotKnowStay) {
  const fs::path file = dir_ / "hunt" / "settings.json";
  fs::create_directories(file.parent_path());
  // The unnamed stream is closed at the end of this statement, so the whole text is on disk before
  // the service opens the file. The volume is stored as text, "70", as the settings reader
  // expects.
  std::ofstream(file) << R"({"masterVolume": "70", "fromANewerVersion": "kept", "key.Fire2": "Left Ctrl"})";
  {
    auto service = open(file);
    EXPECT_EQ(service->current().masterVolume, 70);
    // change() takes a whole set of settings, so the edit starts from a copy of the current ones.
    // Starting from defaults would also replace the loaded volume of 70.
    PlayerSettings s = service->current();
    s.invertY = true;
    service->change(s);
    auto again = open(file);  // read back while the first is still open: the change is on disk
    EXPECT_TRUE(again->current().invertY);
    EXPECT_EQ(again->current().keys.at("Fire2"), "Left Ctrl");
  }
  // Read after both services are gone, so anything written while they close is covered too.
  std::string text = readFile(file);
  EXPECT_NE(text.find("\"fromANewerVersion\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"kept\""), std::string::npos) << text;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << "a save left its temporary file " << entry.path();
  // An unknown key is no reason for a message: loading and saving such a file must stay silent.
  EXPECT_EQ(diagnostics, std::vector<std::string>{});
}

TEST_F(SettingsFileTest, AFileItCannotReadIsNeverWrittenOver) {
  // Not JSON: set aside whole, and the game starts on defaults.
  const fs::path broken = dir_ / "broken.json";
  // The text stops after the colon, as a file cut off half way would.
  std::ofstream(broken) << "{\"masterVolume\": ";
  {
    auto service = open(broken);
    EXPECT_EQ(service->current(), PlayerSettings{});
    PlayerSettings s;
    s.masterVolume = 30;
    // This save goes to the path of the broken file. The old bytes must survive it, which is why
    // they are looked for under a second name below.
    service->change(s);
  }
  // ".corrupt" is added to the full file name, and the content must match byte for byte.
  EXPECT_EQ(readFile(dir_ / "broken.json.corrupt"), "{\"masterVolume\": ");
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_NE(diagnostics[0].find("broken.json"), std::string::npos) << diagnostics[0];
  // Not a regular file: left as it is, and nothing is saved over it.
  const fs::path folder = dir_ / "folder.json";
  fs::create_directories(folder);
  {
    // A directory stands at the settings path, so it can be neither read as a file nor replaced by
    // a save. The change must still hold in memory.
    auto service = open(folder);
    PlayerSettings s;
    s.masterVolume = 30;
    service->change(s);
    EXPECT_EQ(service->current().masterVolume, 30) << "the game goes on with the change";
  }
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST(SettingsTest, TheFilesFollowTheXdgRulesAndARelativeValueIsIgnored) {
  // Fixes the home directory, so the fallback paths below are the same on every machine.
  ScopedEnv home("HOME", "/home/ann");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
    ScopedEnv data("XDG_DATA_HOME", "/tmp/data");
    EXPECT_EQ(defaultSettingsPath(), fs::path("/tmp/cfg/hunt/settings.json"));
    EXPECT_EQ(defaultPrefsPath(), fs::path("/tmp/data/hunt/prefs.json"));
  }
  // A relative path, an empty value and an unset variable must all give the fallback under HOME.
  // The cast is needed because a bare nullptr has a type of its own, and the list could then not
  // be deduced as one of const char*.
  for (const char* ignored : {"relative/cfg", "", static_cast<const char*>(nullptr)}) {
    ScopedEnv config("XDG_CONFIG_HOME", ignored);
    ScopedEnv data("XDG_DATA_HOME", ignored);
    EXPECT_EQ(defaultSettingsPath(), fs::path("/home/ann/.config/hunt/settings.json"));
    EXPECT_EQ(defaultPrefsPath(), fs::path("/home/ann/.local/share/hunt/prefs.json"));
  }
}

}  // namespace
}  // namespace hunt
