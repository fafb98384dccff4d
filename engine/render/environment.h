#pragma once
// How the air of a stretch of the world looks: sky, ambient light and distance fog. A scene may hold
// several, one per region; the renderer uses the first active one whose box holds the camera, else the
// first active one.
//
//   {"type": "Environment", "fields": {"min": [-500, -100, -500], "max": [500, 400, 500],
//    "sky": [0.45, 0.65, 0.85, 1], "horizon": [0.75, 0.82, 0.8, 1], "ambient": [0.35, 0.4, 0.35, 1],
//    "fogStart": 60, "fogEnd": 420}}

#include "engine/core.h"

namespace hunt {

class Environment : public Component {
 public:
  Vec3 min{-1e9f, -1e9f, -1e9f};
  Vec3 max{1e9f, 1e9f, 1e9f};
  Color sky{0.45f, 0.62f, 0.85f, 1};      // overhead
  Color horizon{0.78f, 0.84f, 0.88f, 1};  // at the horizon; the fog fades into it
  Color ambient{0.38f, 0.4f, 0.42f, 1};
  float fogStart = 80;
  float fogEnd = 600;

  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // The environment around `at`; nullptr when the scene has none.
  static const Environment* at(const World& world, Vec3 at);
  static void reflect(TypeBuilder<Environment>& t);
};

}  // namespace hunt
