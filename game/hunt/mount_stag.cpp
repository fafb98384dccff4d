#include "game/hunt/mount_stag.h"

namespace game {

const StagTable MountSTAG::kTable = {
    .targetPrefix = "MTarget",
    .targetCount = 4,
    .thinkMin = 100,
    .thinkEnd = 500,
    .farBeyond = 50,
    .nearBelow = 5,
    .turnRate = 5,
    .holdsTargetDestination = false,
};

void MountSTAG::reflect(hunt::TypeBuilder<MountSTAG>& t) {
  reflectStagFields(t, &MountSTAG::agent, &MountSTAG::index);
  t.field("attacktime", &MountSTAG::attacktime);
}

StagFields MountSTAG::fields() {
  return {*this, Death, Player, Targets, targetPosition, index, timethink, playerDist, distance, &attacktime, agent};
}

void MountSTAG::onStart() { startStag(kTable, fields()); }

void MountSTAG::onFrame() { stepStag(kTable, fields()); }

}  // namespace game
