#pragma once
// A camera held near the first of four numbered camera points ("CamP1" to "CamP4"): every frame it
// stands a frame time x speed of the way from the first point towards the second and looks along
// that point taken as a direction from the world origin. The third and fourth points are looked up
// and not used.

#include <vector>

#include "engine/core.h"

namespace game {

class CameraMovements : public hunt::Component {
 public:
  std::vector<hunt::Ref<hunt::SceneObject>> CamPoints;  // "CamP1" to "CamP4", found at start
  float speed = 0;                                      // set to 1.3 at start

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<CameraMovements>& t);
};

}  // namespace game
