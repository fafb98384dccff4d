#pragma once
// Scenery scattered over a ring around its object: trees, rocks, grass tufts. Only the placement is
// data; what a kind of prop looks like is the renderer's. The same fields always give the same props.
//
//   {"type": "PropScatter", "fields": {"kind": "pine", "count": 300, "innerRadius": 70, "outerRadius": 450,
//    "color": [0.15, 0.35, 0.18, 1], "trunk": [0.35, 0.25, 0.15, 1], "seed": 4}}

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core.h"

namespace hunt {

struct PropPlacement {
  Vec3 position;  // world space, on the ground
  float yaw;      // degrees
  float scale;
};

class PropScatter : public Component {
 public:
  std::string kind = "tree";  // tree, pine, palm, bush, rock, grass, cactus, snowdrift
  int count = 100;
  float innerRadius = 0;
  float outerRadius = 100;
  float minScale = 0.8f;
  float maxScale = 1.3f;
  Color color{0.2f, 0.45f, 0.2f, 1};  // leaves, stone, grass
  Color trunk{0.36f, 0.26f, 0.16f, 1};
  int seed = 1;

  // The props, spread evenly over the ring's area (not bunched at its middle), standing on the ground
  // of the Terrain on its object or the nearest ancestor that has one.
  std::vector<PropPlacement> placements() const;

  static void reflect(TypeBuilder<PropScatter>& t);
};

}  // namespace hunt
