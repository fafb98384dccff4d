/*
 * Keeps one weapon of a list active and tells other code which shooter that is. onStart picks the
 * first weapon already active, onFrame steps through the list on a key press, and both change
 * weapons through take. current_ is the shared index that currentName and shooter read, each
 * coping with a list too short for it.
 */
#include "game/shooter_kit/weapon_switch.h"

#include "engine/first_person.h"
#include "game/shooter_kit/generic_shooter.h"

namespace game {

void weaponSwitch::reflect(hunt::TypeBuilder<weaponSwitch>& t) {
  t.field("weapons", &weaponSwitch::weapons).field("names", &weaponSwitch::names).field("key", &weaponSwitch::key);
}

std::string weaponSwitch::currentName() const {
  return current_ < static_cast<int>(names.size()) ? names[static_cast<size_t>(current_)] : "";
}

genericShooter* weaponSwitch::shooter() const {
  if (current_ >= static_cast<int>(weapons.size())) return nullptr;
  hunt::SceneObject* weapon = weapons[static_cast<size_t>(current_)].get();
  return weapon ? weapon->getComponent<genericShooter>() : nullptr;
}

void weaponSwitch::onStart() {
  // Sized before take runs, which indexes it.
  readied_.assign(weapons.size(), false);
  current_ = 0;
  for (size_t i = 0; i < weapons.size(); ++i)
    if (weapons[i] && weapons[i]->activeSelf()) {
      current_ = static_cast<int>(i);
      break;
    }
  if (!weapons.empty()) take(current_);  // its own start readies it
}

void weaponSwitch::onFrame() {
  if (weapons.size() < 2 || !hunt::FirstPersonInput::buttonDown(object(), key)) return;
  // Wraps round: with three weapons, index 2 leads to (2 + 1) % 3 = 0.
  take((current_ + 1) % static_cast<int>(weapons.size()));
}

void weaponSwitch::take(int index) {
  for (size_t i = 0; i < weapons.size(); ++i)
    if (hunt::SceneObject* w = weapons[i].get()) w->setActive(static_cast<int>(i) == index);
  // Set before the call to shooter() below, which finds the weapon through it.
  current_ = index;
  // A weapon met for the first time readies itself when it starts; one taken up again is readied here.
  if (readied_[static_cast<size_t>(index)]) {
    if (genericShooter* s = shooter()) s->doNormal();
  }
  readied_[static_cast<size_t>(index)] = true;
}

// Falls back to a shooter found in the world when there is no switch or its current slot yields
// none.
genericShooter* activeShooter(const hunt::World& world) {
  if (const weaponSwitch* s = world.findComponent<weaponSwitch>())
    if (genericShooter* shooter = s->shooter()) return shooter;
  return world.findComponent<genericShooter>();
}

}  // namespace game
