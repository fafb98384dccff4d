/*
 * Gives the shared step the snow animal's numbers; having no reaction counter, it reflects just
 * the shared fields.
 */
#include "game/hunt/snow_stag.h"

namespace game {

const StagTable SnowStag::kTable = {
    .targetPrefix = "STarget",
    .targetCount = 5,
    .thinkMin = 100,
    .thinkEnd = 400,
    .farBeyond = 30,
    .nearBelow = 2,
    .turnRate = 0,
    .holdsTargetDestination = true,
};

void SnowStag::reflect(hunt::TypeBuilder<SnowStag>& t) { reflectShared(t); }

}  // namespace game
