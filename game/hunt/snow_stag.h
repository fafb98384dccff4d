#pragma once
// The snow animal: five targets STarget1–5, thinks 100 to 399 steps, runs while the player is within
// 30 and reacts, without turning, for as long as the player stays within 2. It heads for a new target
// as soon as it picks one and always ends its step headed for its target.

#include "game/hunt/stag_behaviour.h"

namespace game {

class SnowStag : public StagBehaviour {
 public:
  static const StagTable kTable;
  static void reflect(hunt::TypeBuilder<SnowStag>& t);

 protected:
  const StagTable& table() const override { return kTable; }
};

}  // namespace game
