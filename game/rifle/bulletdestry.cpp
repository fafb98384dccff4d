/*
 * Requests the removal of its own object, one second ahead, every frame.
 */
#include "game/rifle/bulletdestry.h"

namespace game {

namespace {
constexpr double kLifetime = 1;
}  // namespace

void bulletdestry::onFrame() { world().destroy(object(), kLifetime); }

}  // namespace game
