/*
 * Builds the preference keys and translates the stored switch strings into yes, no or no answer
 * for the rest of the game.
 */
#include "game/progress/pref_keys.h"

namespace game::prefkeys {

std::string levelKey(int level) { return "level" + std::to_string(level); }

std::string guiLevelKey(int level) { return "L" + std::to_string(level); }

// A missing or odd value counts as off here, until normaliseSwitches has turned it into True.
bool soundOn(hunt::PrefStore& prefs) { return prefs.getString(kSoundOn) == kTrue; }

void followSoundSwitch(hunt::AudioSource& source, hunt::PrefStore& prefs) { source.mute = !soundOn(prefs); }

std::optional<bool> musicSwitch(hunt::PrefStore& prefs) {
  const std::string value = prefs.getString(kMusicOn);
  if (value == kTrue) return true;
  if (value == kFalse) return false;
  return std::nullopt;
}

void normaliseSwitches(hunt::PrefStore& prefs) {
  for (const char* key : {kSoundOn, kMusicOn}) {
    prefs.setString(key, prefs.getString(key) == kFalse ? kFalse : kTrue);
    prefs.save();
  }
}

}  // namespace game::prefkeys
