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

void SnowStag::reflect(hunt::TypeBuilder<SnowStag>& t) { reflectStagFields(t, &SnowStag::agent, &SnowStag::index); }

StagFields SnowStag::fields() {
  return {*this, Death, Player, Targets, targetPosition, index, timethink, playerDist, distance, nullptr, agent};
}

void SnowStag::onStart() { startStag(kTable, fields()); }

void SnowStag::onFrame() { stepStag(kTable, fields()); }

}  // namespace game
