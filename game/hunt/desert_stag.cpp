/*
 * Gives the shared stag behaviour the desert animal's numbers through the table() override, and
 * exposes attacktime beside the shared fields.
 */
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
  reflectShared(t);
  t.field("attacktime", &DesertStag::attacktime);
}

}  // namespace game
