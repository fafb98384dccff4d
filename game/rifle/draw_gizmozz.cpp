/*
 * Draws the marker sphere in the colour its derived class passed in.
 */
#include "game/rifle/draw_gizmozz.h"

namespace game {

void GizmoMarker::onDrawGizmos(hunt::DebugDraw& draw) {
  draw.sphere(transform().position(), kRadius, color_, /*solid=*/true);
}

}  // namespace game
