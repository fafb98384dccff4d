#pragma once
// The desert animal: five targets DTarget1–5, thinks 100 to 399 steps, runs only while the player is
// within 30, reacts within 5.

#include "game/hunt/stag_behaviour.h"

namespace game {

class DesertStag : public StagBehaviour {
 public:
  float attacktime = kFirstReaction;

  static const StagTable kTable;
  static void reflect(hunt::TypeBuilder<DesertStag>& t);

 protected:
  const StagTable& table() const override { return kTable; }
  float* reactionFrames() override { return &attacktime; }
};

}  // namespace game
