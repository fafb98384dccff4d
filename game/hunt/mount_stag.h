#pragma once
// The mountain animal: four targets MTarget1–4, thinks 100 to 499 steps, runs while the player is
// within 50, reacts within 5.

#include "game/hunt/stag_behaviour.h"

namespace game {

class MountSTAG : public StagBehaviour {
 public:
  float attacktime = kFirstReaction;

  static const StagTable kTable;
  static void reflect(hunt::TypeBuilder<MountSTAG>& t);

 protected:
  const StagTable& table() const override { return kTable; }
  float* reactionFrames() override { return &attacktime; }
};

}  // namespace game
