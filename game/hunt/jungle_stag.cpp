#include "game/hunt/jungle_stag.h"

namespace game {

const StagTable JungleSTAG::kTable = {
    .targetPrefix = "JTarget",
    .targetCount = 5,
    .thinkMin = 200,
    .thinkEnd = 400,
    .farBeyond = 50,
    .nearBelow = 5,
    .turnRate = 7,
    .holdsTargetDestination = false,
};

void JungleSTAG::reflect(hunt::TypeBuilder<JungleSTAG>& t) {
  reflectStagFields(t, &JungleSTAG::agent, &JungleSTAG::index);
  t.field("attacktime", &JungleSTAG::attacktime);
}

StagFields JungleSTAG::fields() {
  return {*this, Death, Player, Targets, targetPosition, index, timethink, playerDist, distance, &attacktime, agent};
}

void JungleSTAG::onStart() { startStag(kTable, fields()); }

void JungleSTAG::onFrame() { stepStag(kTable, fields()); }

}  // namespace game
