/*
 * Gives the shared stag behaviour the jungle animal's numbers through the table() override, and
 * exposes attacktime beside the shared fields.
 */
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
  reflectShared(t);
  t.field("attacktime", &JungleSTAG::attacktime);
}

}  // namespace game
