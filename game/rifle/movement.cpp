/*
 * Reads the four axes into public fields, steers the motor from them, then derives the flags from
 * those same fields, so readAxes() has to run first in each frame. The motor is found once at
 * start and checked again before each use.
 */
#include "game/rifle/movement.h"

namespace game {

namespace {

constexpr const char* kMotorRef = "FirstPersonMotor on its own object";
constexpr float kDeadZone = 0.25f;

bool beyondDeadZone(float axis) { return axis > kDeadZone || axis < -kDeadZone; }

// Rises beyond the dead zone, falls only at exactly 0, keeps its value in between.
bool lookFlag(bool current, float axis) {
  // An axis going 0.3, 0.1, 0 gives true, true, false, while 0.1 reached from rest stays false.
  if (beyondDeadZone(axis)) return true;
  if (axis == 0) return false;
  return current;
}

}  // namespace

void Movement::reflect(hunt::TypeBuilder<Movement>& t) {
  t.field("xAsix", &Movement::xAsix)
      .field("yAxix", &Movement::yAxix)
      .field("Walk", &Movement::Walk)
      .field("aim", &Movement::aim)
      .field("aimY", &Movement::aimY)
      .field("MoveXaxis", &Movement::MoveXaxis)
      .field("MoveZaxis", &Movement::MoveZaxis);
}

void Movement::onStart() {
  FPSmotor = getComponent<hunt::FirstPersonMotor>();
  if (!FPSmotor) reportMissing(kMotorRef);
}

// The flags are raised even without a motor: the rifle reads them either way.
void Movement::onFrame() {
  readAxes();
  driveMotor();
  raiseFlags();
}

void Movement::readAxes() {
  const hunt::Input& input = world().input();
  xAsix = input.getAxis("Mouse X");
  yAxix = input.getAxis("Mouse Y");
  MoveXaxis = input.getAxis("Horizontal");
  MoveZaxis = input.getAxis("Vertical");
}

void Movement::driveMotor() {
  hunt::FirstPersonMotor* motor = FPSmotor.get();
  if (!motor) return reportMissing(kMotorRef);
  motor->aim({xAsix, yAxix});
  motor->move({MoveXaxis, 0, MoveZaxis});
  // Passed on every frame, released state included, so the motor also learns when the button is
  // let go.
  motor->jump(world().input().getButton("Jump"));
}

void Movement::raiseFlags() {
  // The old flag goes back in because lookFlag() needs it between the thresholds; Walk is worked
  // out afresh.
  aim = lookFlag(aim, xAsix);
  aimY = lookFlag(aimY, yAxix);
  Walk = beyondDeadZone(MoveXaxis) || beyondDeadZone(MoveZaxis);
}

}  // namespace game
