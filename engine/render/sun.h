#pragma once
// The scene's one directional light. It shines along its object's forward; the first active Sun lights
// the scene.
//
//   {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Sun", "fields": {"color": [1, 0.95, 0.85, 1]}}]}

#include "engine/core.h"

namespace hunt {

class Sun : public Component {
 public:
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;

  // Unit vector the light travels along.
  Vec3 direction() const;

  static Sun* of(const World& world);
  static void reflect(TypeBuilder<Sun>& t);
};

}  // namespace hunt
