/*
 * Gives the shared step the mountain animal's numbers and reflects its own reaction counter along
 * with the fields every variant has.
 */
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
  reflectShared(t);
  t.field("attacktime", &MountSTAG::attacktime);
}

}  // namespace game
