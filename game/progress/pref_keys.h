#pragma once
// The game's preference keys, in one place: the sound and music switches, the unlocked levels of the
// main game ("level1" … "level24") and of the older front end ("L2" … "L9").
//
// Switches hold "True" or "False"; anything else (a missing key too) is a third state that most
// readers ignore and the next normalisation repairs.

#include <optional>
#include <string>

#include "engine/audio.h"
#include "engine/prefs.h"

namespace game::prefkeys {

inline constexpr const char* kSoundOn = "SoundOn";
inline constexpr const char* kMusicOn = "MusicOn";
inline constexpr const char* kTrue = "True";
inline constexpr const char* kFalse = "False";
inline constexpr const char* kUnlocked = "unlocked";

// "level7" for 7: the word level and the number without leading zeros.
std::string levelKey(int level);
// "L3" for 3: a level of the older front end.
std::string guiLevelKey(int level);

// Whether sounds play: the sound switch holds exactly "True".
bool soundOn(hunt::PrefStore& prefs);
// Mutes the source unless sounds play, so what it plays keeps its timing but is not heard.
void followSoundSwitch(hunt::AudioSource& source, hunt::PrefStore& prefs);
// The music switch when it holds "True" or "False"; nothing in its third state, which readers ignore.
std::optional<bool> musicSwitch(hunt::PrefStore& prefs);

// "False" stays "False"; anything else becomes "True". Sound first, then music, saving after each.
void normaliseSwitches(hunt::PrefStore& prefs);

}  // namespace game::prefkeys
