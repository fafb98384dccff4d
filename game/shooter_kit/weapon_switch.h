#pragma once
// Switches between the kit's weapons on a key (Q): the one in hand goes, the next comes up with its
// ready sequence. Exactly one of `weapons` is active at a time; `names` are what the HUD calls them.

#include <string>
#include <vector>

#include "engine/core.h"

namespace game {

class genericShooter;

class weaponSwitch : public hunt::Component {
 public:
  std::vector<hunt::Ref<hunt::SceneObject>> weapons;
  std::vector<std::string> names;
  std::string key = "Q";

  int current() const { return current_; }
  std::string currentName() const;
  genericShooter* shooter() const;

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<weaponSwitch>& t);

 private:
  void take(int index);

  int current_ = 0;
  std::vector<bool> readied_;  // a weapon that has been in hand once gets its ready sequence again
};

// The weapon in the player's hands: the switch's, else the first active one.
genericShooter* activeShooter(const hunt::World& world);

}  // namespace game
