#pragma once
// The jungle animal: five targets JTarget1–5, thinks 200 to 399 steps, runs while the player is within
// 50, reacts (turning quickly) within 5.

#include "game/hunt/stag_behaviour.h"

namespace game {

class JungleSTAG : public StagBehaviour {
 public:
  float attacktime = kFirstReaction;

  static const StagTable kTable;
  static void reflect(hunt::TypeBuilder<JungleSTAG>& t);

 protected:
  const StagTable& table() const override { return kTable; }
  float* reactionFrames() override { return &attacktime; }
};

}  // namespace game
