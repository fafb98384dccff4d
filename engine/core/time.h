#pragma once
// The world's clock. Scaled time drives game logic, physics, routines and timed destruction;
// unscaled time follows the frames whatever the time scale.

namespace hunt {

struct Time {
  double time = 0;               // scaled seconds since the world started
  double unscaledTime = 0;
  double deltaTime = 0;          // scaled seconds of this frame; the fixed step inside a physics step
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  long frameCount = 0;           // frames begun so far; the first frame is 1

  static constexpr double kFixedStep = 0.02;
  // Scaled time a single frame may hand to physics, so one long frame cannot run away.
  static constexpr double kMaxPhysicsTimePerFrame = 1.0 / 3.0;
};

}  // namespace hunt
