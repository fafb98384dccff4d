#pragma once
// The game's preference keys, in one place: the sound and music switches, the unlocked levels of the
// main game ("level1" … "level24") and of the older front end ("L2" … "L9").
//
// Switches hold "True" or "False"; anything else (a missing key too) is a third state that most
// readers ignore and the next normalisation repairs.

#include <cstdint>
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

// What `read` found in a store, kept while the store's revision stands: for readers that ask the
// same store every frame (a world keeps one store for its life).
template <class T, T (*read)(hunt::PrefStore&)>
class KeptRead {
 public:
  T get(hunt::PrefStore& prefs) {
    if (!value_ || store_ != &prefs || revision_ != prefs.revision()) {
      value_ = read(prefs);
      store_ = &prefs;
      revision_ = prefs.revision();
    }
    return *value_;
  }

 private:
  std::optional<T> value_;
  const hunt::PrefStore* store_ = nullptr;
  std::uint64_t revision_ = 0;
};
using KeptMusicSwitch = KeptRead<std::optional<bool>, musicSwitch>;
using KeptSoundSwitch = KeptRead<bool, soundOn>;

}  // namespace game::prefkeys
