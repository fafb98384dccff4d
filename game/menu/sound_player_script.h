#pragma once
// The button click. Clicks sound whatever the sound switch says.

#include "engine/audio.h"
#include "engine/core.h"

namespace game {

class SoundPlayerScript : public hunt::Component {
 public:
  hunt::AudioClip buttonSound;

  // One-shot of buttonSound on this object's audio source.
  void PlayButtonClickSound();
  static void reflect(hunt::TypeBuilder<SoundPlayerScript>& t);
};

}  // namespace game
