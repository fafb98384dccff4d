#pragma once
// A creature that runs about the level on its own: it keeps the "Run" clip of Myself playing, picks a
// random destination on the square from -200 to 199 of the world's x and z, turns towards it smoothly
// and runs there at Speed, and picks a new destination every 100 to 499 frames, reached or not. It
// moves its object directly, without physics or navigation, and never changes its height.

#include "engine/core.h"

namespace game {

class Enemy : public hunt::Component {
 public:
  hunt::Ref<hunt::SceneObject> Myself;  // whose Animation plays "Run"
  float Speed = 3;                      // units per second
  hunt::Vec3 targetPosition;            // its height is replaced by the creature's own every frame
  int timethink = 0;                    // frames left until the next destination

  static constexpr int kSquareMin = -200, kSquareEnd = 200;   // destinations drawn from [min, end)
  static constexpr int kThinkMin = 100, kThinkEnd = 500;      // frames drawn from [min, end)
  static constexpr float kTurnRate = 5;                       // turn factor per second of frame time
  static constexpr float kRunFade = 0.3f;

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<Enemy>& t);

 private:
  void keepRunning();
  void think();
  void turnAndRun();
};

}  // namespace game
