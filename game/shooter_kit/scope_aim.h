#pragma once
// Aiming through the kit's scope:
//
// - scopeZoom, on a weapon: while it aims, the mouse wheel ("Mouse ScrollWheel") narrows or widens its
//   aimFOV, within minFOV and maxFOV, a step at a time.
// - breathHold, on the camera the rotations turn: while the weapon in hand aims, the view drifts as a
//   breathing hand does; holding "Breath" (left Shift) steadies it for up to holdFor seconds, after
//   which the hand shakes the more until it has recovered.

#include <string>

#include "engine/core.h"

namespace game {

class scopeZoom : public hunt::Component {
 public:
  float minFOV = 8;
  float maxFOV = 45;
  float step = 0.15f;  // a share of the field of view per notch of the wheel
  std::string axis = "Mouse ScrollWheel";

  void onFrame() override;
  static void reflect(hunt::TypeBuilder<scopeZoom>& t);
};

class breathHold : public hunt::Component {
 public:
  float sway = 0.8f;      // degrees of drift each way
  float period = 4;       // seconds of one breath
  float holdFor = 5;      // seconds a breath can be held
  float steady = 0.1f;    // share of the drift while the breath is held
  float shaky = 1.8f;     // share of the drift while out of breath
  std::string button = "Breath";

  // Seconds of breath left to hold (holdFor when rested).
  float breathLeft() const { return breath_; }
  hunt::Vec2 drift() const { return drift_; }

  void onStart() override;
  void onAfterFrame() override;
  static void reflect(hunt::TypeBuilder<breathHold>& t);

 private:
  float breath_ = 0;
  bool winded_ = false;
  double clock_ = 0;
  float amount_ = 0;       // eases the drift in and out as the scope goes up and down
  hunt::Vec2 drift_;       // degrees: x about the vertical axis, y about the horizontal
};

}  // namespace game
