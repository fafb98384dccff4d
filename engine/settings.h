#pragma once
// The player's own settings: the window, sound levels, looking, keys, touch controls. They are not
// the game's preferences (those keep their keys and file); they live in a file of their own,
// $XDG_CONFIG_HOME/hunt/settings.json, kept by the same file store as the preferences, so it is read
// and written with the same care (a file that cannot be read is never written over, saves are
// atomic, keys this version does not know are kept).
//
//   PlayerSettings s = playerSettings(world).current();
//   s.masterVolume = 80;
//   playerSettings(world).change(s);     // saved at once; the front end applies it next frame

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core.h"
#include "engine/prefs.h"

namespace hunt {

// Whether the hunt's on-screen touch controls show: after a touch and until mouse or keys are used
// (Auto), always, or never.
enum class TouchControlsMode { Auto, Shown, Hidden };

struct PlayerSettings {
  int windowWidth = 1280, windowHeight = 800;  // the window's size when it is not fullscreen
  bool fullscreen = false;
  bool vsync = true;
  // Percent, 0 to 100. Music and effects are each multiplied by the master level; the game's own
  // sound and music switches still silence them.
  int masterVolume = 100, musicVolume = 100, effectsVolume = 100;
  int lookSensitivity = 100;  // percent of the game's own turning speed, 10 to 400
  bool invertY = false;
  TouchControlsMode touchControls = TouchControlsMode::Auto;
  bool pauseOnFocusLoss = true;
  // The window writes every session as a replay, last-session.hunt.gz beside the preference file.
  bool keepLastSession = false;
  // Input name ("Jump", "Fire2", "Escape", "F", "Forward", ...) to a key, by SDL's key name ("Space").
  // Names not listed keep the game's own keys.
  std::map<std::string, std::string> keys;

  bool operator==(const PlayerSettings&) const = default;
};

// The inputs whose keys a player can rebind, with the game's own key for each (SDL's key names).
// Left Shift holds the breath while the classic hunt's scope is up (its help says so), so running is
// on the left Ctrl (the right Shift runs too while it is).
struct KeyBinding {
  const char* input;
  const char* defaultKey;
};
inline constexpr KeyBinding kBindableKeys[] = {
    {"Vertical+", "W"},     {"Vertical-", "S"},      {"Horizontal-", "A"}, {"Horizontal+", "D"},
    {"Fire2", "Left Ctrl"}, {"Breath", "Left Shift"}, {"Q", "Q"},          {"Jump", "Space"},
    {"Escape", "Escape"},   {"F", "F"},               {"P", "P"}};

// The key `input` answers: the player's, else the game's own ("" for an input no key is for).
std::string boundKey(const PlayerSettings& settings, std::string_view input);
// Binds `key` to `input`. An input that had that key takes the one `input` had, so that no key
// does two things and none is lost.
void bindKey(PlayerSettings& settings, const std::string& input, const std::string& key);

inline constexpr int kMinLookSensitivity = 10, kMaxLookSensitivity = 400;
inline constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;

// The settings a store holds; a value out of its range is brought into it, one of the wrong kind
// is left at its default.
PlayerSettings readSettings(const PrefStore& store);
// Writes every setting into the store (other keys stay as they are) and saves it.
void writeSettings(PrefStore& store, const PlayerSettings& settings);
const char* touchControlsName(TouchControlsMode mode);  // "auto", "shown", "hidden"

// $XDG_CONFIG_HOME/hunt/settings.json (when absolute), else ~/.config/hunt/settings.json, else
// ./hunt-settings.json.
std::filesystem::path defaultSettingsPath();

// The world's settings: what the options screen changes and the front end applies.
class PlayerSettingsService : public EngineSystem {
 public:
  // Kept in memory only, as a headless run has them unless it is given a file.
  PlayerSettingsService();
  explicit PlayerSettingsService(std::unique_ptr<PrefStore> store);

  const PlayerSettings& current() const { return current_; }
  // Takes the new settings and saves them when they differ.
  void change(const PlayerSettings& settings);
  // Counts the changes, so a front end applies a change once.
  std::uint64_t version() const { return version_; }
  // The settings as their file holds them (what a replay's checkpoint starts from).
  std::string fileText() const { return prefsFileText(*store_); }

 private:
  std::unique_ptr<PrefStore> store_;
  PlayerSettings current_;
  std::uint64_t version_ = 0;
};

// The world's settings service, in memory when the host gave it none.
PlayerSettingsService& playerSettings(World& world);

}  // namespace hunt
