/*
 * Plays the button click as a one-shot on the audio source of its own object, and reports that
 * source as missing when there is none.
 */
#include "game/menu/sound_player_script.h"

namespace game {

void SoundPlayerScript::reflect(hunt::TypeBuilder<SoundPlayerScript>& t) {
  t.field("buttonSound", &SoundPlayerScript::buttonSound)
      .command("PlayButtonClickSound", &SoundPlayerScript::PlayButtonClickSound);
}

void SoundPlayerScript::PlayButtonClickSound() {
  if (hunt::AudioSource* source = getComponent<hunt::AudioSource>())
    source->playOneShot(buttonSound, 1);
  else
    reportMissing("AudioSource on its own object");
}

}  // namespace game
