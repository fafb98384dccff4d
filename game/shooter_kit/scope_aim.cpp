#include "game/shooter_kit/scope_aim.h"

#include <algorithm>
#include <cmath>

#include "engine/first_person.h"
#include "game/shooter_kit/generic_shooter.h"
#include "game/shooter_kit/weapon_sway.h"
#include "game/shooter_kit/weapon_switch.h"

namespace game {

namespace {

bool aiming(const hunt::SceneObject& weapon) {
  const weaponSway* sway = weapon.getComponent<weaponSway>();
  return sway && sway->doaim;
}

}  // namespace

void scopeZoom::reflect(hunt::TypeBuilder<scopeZoom>& t) {
  t.field("minFOV", &scopeZoom::minFOV).field("maxFOV", &scopeZoom::maxFOV).field("step", &scopeZoom::step).field("axis", &scopeZoom::axis);
}

void scopeZoom::onFrame() {
  genericShooter* shooter = getComponent<genericShooter>();
  if (!shooter || !aiming(object())) return;
  const float notches = hunt::FirstPersonInput::axis(object(), axis);
  if (notches == 0) return;
  // Wheel up zooms in: each notch narrows the view by `step` of what it is.
  shooter->aimFOV = std::clamp(shooter->aimFOV * std::pow(1 - step, notches), minFOV, maxFOV);
}

void breathHold::reflect(hunt::TypeBuilder<breathHold>& t) {
  t.field("sway", &breathHold::sway)
      .field("period", &breathHold::period)
      .field("holdFor", &breathHold::holdFor)
      .field("steady", &breathHold::steady)
      .field("shaky", &breathHold::shaky)
      .field("button", &breathHold::button);
}

void breathHold::onStart() { breath_ = holdFor; }

void breathHold::onAfterFrame() {
  const float dt = static_cast<float>(world().time().deltaTime);
  const genericShooter* shooter = activeShooter(world());
  const bool aim = shooter && aiming(shooter->object());
  const bool holding = aim && !winded_ && hunt::FirstPersonInput::button(object(), button) && breath_ > 0;
  if (holding) {
    breath_ = std::max(0.0f, breath_ - dt);
    if (breath_ <= 0) winded_ = true;
  } else {
    // Breath comes back at half the rate it is spent; a winded hand shakes until it is all back.
    breath_ = std::min(holdFor, breath_ + dt * 0.5f);
    if (breath_ >= holdFor) winded_ = false;
  }
  clock_ += dt;
  amount_ += ((aim ? 1.0f : 0.0f) - amount_) * std::min(1.0f, dt * 4);
  const float share = holding ? steady : winded_ ? shaky : 1.0f;
  const double w = 6.283185307179586 / std::max(0.5f, period);
  hunt::Vec2 target{static_cast<float>(std::sin(clock_ * w * 0.5) * 0.6 + std::sin(clock_ * w * 1.7) * 0.15),
                    static_cast<float>(std::sin(clock_ * w) * 0.8 + std::sin(clock_ * w * 2.3) * 0.2)};
  target = target * (sway * share * amount_);
  // The drift eases to its new size, so taking or losing a breath does not jolt the view.
  drift_ = drift_ + (target - drift_) * std::min(1.0f, dt * 6);
  if (amount_ < 1e-3f && std::abs(drift_.x) < 1e-4f && std::abs(drift_.y) < 1e-4f) return;
  // The camera's rotation turns it up and down and keeps its yaw; the drift rides on both, as an
  // offset of this frame only (the rotation writes its pitch afresh, and the yaw is set, not added).
  hunt::Vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles({e.x + drift_.y, drift_.x, 0});
}

}  // namespace game
