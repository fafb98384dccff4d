/*
 * Gives the older screens their shared access to music and player input. The functions keep no
 * state: each call looks up the stored switch, the audio source or the player afresh.
 */
#include "game/gui_screens/gui_screen.h"

#include "engine/first_person.h"
#include "game/progress/pref_keys.h"
#include "game/common/scene_names.h"

namespace game::gui_screen {

hunt::AudioSource* music(const hunt::Component& screen) {
  hunt::AudioSource* source = screen.getComponent<hunt::AudioSource>();
  if (!source) screen.reportMissing("AudioSource on the screen's own object (the music)");
  return source;
}

void applyMusicSwitch(const hunt::Component& screen) {
  const std::optional<bool> on = prefkeys::musicSwitch(screen.world().prefs());
  // Tested before the source is looked up, so a screen without an AudioSource is not reported
  // while the switch holds neither value.
  if (!on) return;
  if (hunt::AudioSource* source = music(screen)) source->setEnabled(*on);
}

void silenceMusic(const hunt::Component& screen) {
  if (!prefkeys::musicSwitch(screen.world().prefs())) return;
  if (hunt::AudioSource* source = music(screen)) source->setEnabled(false);
}

void setPlayerInput(const hunt::Component& screen, bool on) {
  // A player killed by the wolves is gone; there is nothing left to switch.
  hunt::SceneObject* player = screen.world().findWithTag(hunt::names::kPlayerTag);
  // Absence of the player is a normal case here, unlike a player without the input component,
  // which is reported.
  if (!player) return;
  if (auto* input = player->getComponent<hunt::FirstPersonInput>())
    input->setEnabled(on);
  else
    screen.reportMissing("FirstPersonInput on the object tagged \"Player\"");
}

}  // namespace game::gui_screen
