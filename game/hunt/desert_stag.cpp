#include "game/hunt/desert_stag.h"

namespace game {

const StagTable DesertStag::kTable = {
    .targetPrefix = "DTarget",
    .targetCount = 5,
    .thinkMin = 100,
    .thinkEnd = 400,
    .farBeyond = 30,
    .nearBelow = 5,
    .turnRate = 5,
    .holdsTargetDestination = false,
};

void DesertStag::reflect(hunt::TypeBuilder<DesertStag>& t) {
  reflectStagFields(t, &DesertStag::agent, &DesertStag::index);
  t.field("attacktime", &DesertStag::attacktime);
}

StagFields DesertStag::fields() {
  return {*this, Death, Player, Targets, targetPosition, index, timethink, playerDist, distance, &attacktime, agent};
}

void DesertStag::onStart() { startStag(kTable, fields()); }

void DesertStag::onFrame() { stepStag(kTable, fields()); }

}  // namespace game
