#pragma once
// The player's free movement: hands the touch controls' look, move and jump input to the first-person
// motor on its own object, and raises the flags the rifle copies into its animator.
//
// The look flags have a hysteresis: they rise beyond a magnitude of 0.25 and fall only when their axis
// is exactly 0, so a thumb easing off the stick does not flicker the rifle's aim pose. Walk has none:
// exactly 0.25 counts as standing.

#include "engine/core.h"
#include "engine/first_person.h"

namespace game {

class Movement : public hunt::Component {
 public:
  float xAsix = 0;      // "Mouse X" of this frame
  float yAxix = 0;      // "Mouse Y" of this frame
  bool Walk = false;    // a move axis beyond 0.25 in magnitude
  bool aim = false;     // horizontal look input is active
  bool aimY = false;    // vertical look input is active
  float MoveXaxis = 0;  // "Horizontal" of this frame
  float MoveZaxis = 0;  // "Vertical" of this frame

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<Movement>& t);

 private:
  void readAxes();
  void driveMotor();
  void raiseFlags();

  hunt::Ref<hunt::FirstPersonMotor> FPSmotor;
};

}  // namespace game
