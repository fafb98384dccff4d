/*
 * Maps the player's settings to and from text in a key-value store and serves the current ones to
 * the world. Constructing the service reads the store over the defaults; change() then replaces
 * the whole struct, raises the version and writes everything back. The key map holds only bindings
 * that were read or made, so boundKey falls back to the table of defaults for the rest. Range
 * clamps are applied on reading, not in change().
 */
#include "engine/settings.h"

#include <algorithm>
#include <charconv>

#include "engine/core/host_access.h"
#include "engine/user_dirs.h"

namespace hunt {

namespace {

// The file's keys, one per setting; key bindings are "key.NAME".
const std::string kKeyPrefix = "key.";

// Every setting is text in the file ("1280", "on", "auto"), so a hand-edited file reads plainly and
// a 0 volume is told from a missing key.
void readNumber(const PrefStore& store, const char* key, int& out, int lo, int hi) {
  // The whole text must be a number that fits an int, else `out` keeps its default: "80%" and
  // "99999999999" are ignored, while "500" for a volume parses and becomes 100.
  std::string v = store.getString(key);
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (!v.empty() && ec == std::errc{} && end == v.data() + v.size()) out = std::clamp(n, lo, hi);
}

// Any text but exactly "on" or "off", including an empty one, leaves `out` alone.
void readFlag(const PrefStore& store, const char* key, bool& out) {
  std::string v = store.getString(key);
  if (v == "on") out = true;
  if (v == "off") out = false;
}

void writeFlag(PrefStore& store, const char* key, bool value) { store.setString(key, value ? "on" : "off"); }
void writeNumber(PrefStore& store, const char* key, int value) { store.setString(key, std::to_string(value)); }

}  // namespace

const char* touchControlsName(TouchControlsMode mode) {
  switch (mode) {
    case TouchControlsMode::Shown: return "shown";
    case TouchControlsMode::Hidden: return "hidden";
    case TouchControlsMode::Auto: break;
  }
  return "auto";
}

PlayerSettings readSettings(const PrefStore& store) {
  PlayerSettings s;
  readNumber(store, "windowWidth", s.windowWidth, kMinWindowSide, kMaxWindowSide);
  readNumber(store, "windowHeight", s.windowHeight, kMinWindowSide, kMaxWindowSide);
  readFlag(store, "fullscreen", s.fullscreen);
  readFlag(store, "vsync", s.vsync);
  readNumber(store, "masterVolume", s.masterVolume, 0, 100);
  readNumber(store, "musicVolume", s.musicVolume, 0, 100);
  readNumber(store, "effectsVolume", s.effectsVolume, 0, 100);
  readNumber(store, "lookSensitivity", s.lookSensitivity, kMinLookSensitivity, kMaxLookSensitivity);
  readFlag(store, "invertY", s.invertY);
  std::string touch = store.getString("touchControls");
  // Compares with the names writeSettings stores, so both directions share one spelling; no match
  // keeps Auto.
  for (TouchControlsMode m : {TouchControlsMode::Auto, TouchControlsMode::Shown, TouchControlsMode::Hidden})
    if (touch == touchControlsName(m)) s.touchControls = m;
  readFlag(store, "pauseOnFocusLoss", s.pauseOnFocusLoss);
  readFlag(store, "keepLastSession", s.keepLastSession);
  // "Fire1" and "Fire3" are the mouse's buttons: a key for them is kept, not used.
  std::vector<std::string> names = {"Fire1", "Fire3"};
  for (const KeyBinding& b : kBindableKeys) names.push_back(b.input);
  for (const std::string& name : names) {
    std::string key = store.getString(kKeyPrefix + name);
    // An empty text must not enter the map: boundKey would return it in place of the default key.
    if (!key.empty()) s.keys[name] = key;
  }
  return s;
}

std::string boundKey(const PlayerSettings& settings, std::string_view input) {
  auto bound = settings.keys.find(std::string(input));
  if (bound != settings.keys.end()) return bound->second;
  for (const KeyBinding& b : kBindableKeys)
    if (input == b.input) return b.defaultKey;
  return "";
}

void bindKey(PlayerSettings& settings, const std::string& input, const std::string& key) {
  // Taken before the loop changes anything. With the defaults, binding Jump to "W" finds old =
  // "Space", so "Vertical+", which had "W", gets "Space".
  const std::string old = boundKey(settings, input);
  for (const KeyBinding& b : kBindableKeys)
    if (b.input != input && boundKey(settings, b.input) == key) settings.keys[b.input] = old;
  settings.keys[input] = key;
}

void writeSettings(PrefStore& store, const PlayerSettings& s) {
  writeNumber(store, "windowWidth", s.windowWidth);
  writeNumber(store, "windowHeight", s.windowHeight);
  writeFlag(store, "fullscreen", s.fullscreen);
  writeFlag(store, "vsync", s.vsync);
  writeNumber(store, "masterVolume", s.masterVolume);
  writeNumber(store, "musicVolume", s.musicVolume);
  writeNumber(store, "effectsVolume", s.effectsVolume);
  writeNumber(store, "lookSensitivity", s.lookSensitivity);
  writeFlag(store, "invertY", s.invertY);
  store.setString("touchControls", touchControlsName(s.touchControls));
  writeFlag(store, "pauseOnFocusLoss", s.pauseOnFocusLoss);
  writeFlag(store, "keepLastSession", s.keepLastSession);
  for (const auto& [name, key] : s.keys) store.setString(std::string(kKeyPrefix) + name, key);
  // Saved once, after every value is in the store.
  store.save();
}

std::filesystem::path defaultSettingsPath() {
  if (auto configHome = xdgBaseDir("XDG_CONFIG_HOME", ".config")) return *configHome / "hunt" / "settings.json";
  return "hunt-settings.json";
}

PlayerSettingsService::PlayerSettingsService() : PlayerSettingsService(std::make_unique<MemoryPrefStore>()) {}

// store_ is declared before current_, so it is already set when readSettings uses it; the store
// must not be null.
PlayerSettingsService::PlayerSettingsService(std::unique_ptr<PrefStore> store)
    : store_(std::move(store)), current_(readSettings(*store_)) {}

void PlayerSettingsService::change(const PlayerSettings& settings) {
  // Equal settings return early, which spares a file write and leaves version() as it was, so the
  // front end sees no change to apply.
  if (settings == current_) return;
  current_ = settings;
  ++version_;
  writeSettings(*store_, current_);
}

PlayerSettingsService& playerSettings(World& world) { return systemOrAdd<PlayerSettingsService>(world); }

}  // namespace hunt
