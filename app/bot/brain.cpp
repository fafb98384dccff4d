#include "app/bot/brain.h"

#include <algorithm>
#include <cmath>

namespace hunt::bot {

namespace {

constexpr float kSearchTurnShare = 0.5f;  // a search sweep turns at half the top rate
constexpr double kScopeDownAfter = 1.5;   // seconds without a target before the scope comes down
constexpr float kTurnGain = 0.6f;          // share of the error taken out per frame: no overshoot

// Into [-180, 180] in one step, whatever the size of the angle.
float wrapDegrees(float d) {
  if (!std::isfinite(d)) return 0;
  return std::remainder(d, 360.0f);
}

}  // namespace

HuntBrain::Angles HuntBrain::anglesOf(Vec3 d) {
  Vec3 n = d.normalized();
  return {std::atan2(n.x, n.z) * kRadToDeg, std::asin(std::clamp(n.y, -1.0f, 1.0f)) * kRadToDeg};
}

void HuntBrain::reset() {
  lastAngles_.reset();
  lastAxisX_ = lastAxisY_ = 0;
  target_ = nullptr;
  lastTargetPoint_.reset();
  scopeUp_ = triggerHeld_ = false;
  unseenFor_ = searchTurned_ = 0;
  seen_.clear();
  looked_ = false;
  sinceLook_ = lookGap_ = 0;
}

// From the turn seen since last frame; tiny inputs say too little to learn from.
void HuntBrain::learnSensitivity(Angles now, double dt) {
  if (!lastAngles_ || dt <= 0) return;
  auto learn = [dt](float& gain, float axis, float turned) {
    if (std::abs(axis) < 0.05f) return;
    float seen = turned / (axis * static_cast<float>(dt));
    if (std::isfinite(seen) && std::abs(seen) > 1) gain = gain * 0.5f + seen * 0.5f;
  };
  learn(yawGain_, lastAxisX_, wrapDegrees(now.yaw - lastAngles_->yaw));
  learn(pitchGain_, lastAxisY_, now.pitch - lastAngles_->pitch);
}

void HuntBrain::turnTowards(Angles now, Angles want, InputDriver& input, double dt) {
  const float top = settings_.turnRate * static_cast<float>(dt);
  float yawStep = std::clamp(wrapDegrees(want.yaw - now.yaw) * kTurnGain, -top, top);
  float pitchStep = std::clamp((want.pitch - now.pitch) * kTurnGain, -top, top);
  lastAxisX_ = yawStep / (yawGain_ * static_cast<float>(dt));
  lastAxisY_ = pitchStep / (pitchGain_ * static_cast<float>(dt));
  input.setAxis("Mouse X", lastAxisX_);
  input.setAxis("Mouse Y", lastAxisY_);
}

// Nothing in sight: turn round once at eye level, then walk on while still turning slowly.
void HuntBrain::search(Angles now, InputDriver& input, double dt) {
  float rate = settings_.turnRate * kSearchTurnShare;
  Angles want{now.yaw + rate * static_cast<float>(dt) / kTurnGain, 0};
  turnTowards(now, want, input, dt);
  searchTurned_ += rate * dt;
  input.setAxis("Vertical", searchTurned_ > 360 ? 1.0f : 0.0f);
}

void HuntBrain::setScope(bool up, InputDriver& input) {
  if (up == scopeUp_) return;
  input.tap("Fire3");
  scopeUp_ = up;
}

void HuntBrain::setTrigger(bool held, InputDriver& input) {
  if (held == triggerHeld_) return;
  held ? input.press("Fire1") : input.release("Fire1");
  triggerHeld_ = held;
}

// A running animal is met where it will be when the bullet gets there. Between two looks the hand
// follows where the animal was going; a fresh look corrects the speed it seemed to run at.
Vec3 HuntBrain::lead(const SeenAnimal& target, Vec3 eye, bool freshLook) {
  if (freshLook) {
    if (target.id == target_ && lastTargetPoint_ && lookGap_ > 0)
      targetVelocity_ =
          targetVelocity_ * 0.5f + ((target.aimPoint - *lastTargetPoint_) / static_cast<float>(lookGap_)) * 0.5f;
    else
      targetVelocity_ = {};
    target_ = target.id;
    lastTargetPoint_ = target.aimPoint;
  }
  Vec3 now = target.aimPoint + targetVelocity_ * static_cast<float>(sinceLook_);
  float flight = (now - eye).length() / settings_.bulletSpeed;
  return now + targetVelocity_ * flight;
}

// The eyes take in the field every lookEvery seconds, as a person's attention does, not every frame.
bool HuntBrain::look(PlayerSenses& senses, double dt) {
  sinceLook_ += dt;
  if (looked_ && sinceLook_ + 1e-9 < settings_.lookEvery) return false;
  seen_ = senses.animalsInSight();
  lookGap_ = sinceLook_;
  sinceLook_ = 0;
  looked_ = true;
  return true;
}

FrameDeeds HuntBrain::think(PlayerSenses& senses, InputDriver& input, double dt) {
  FrameDeeds deeds;
  deeds.shots = senses.newMuzzleFlashes();
  PlayerSenses::Heard heard = senses.newHitSounds();
  deeds.hits = heard.hits;
  deeds.headshots = heard.headHits;
  std::optional<PlayerSenses::View> view = senses.view();
  if (!view) return deeds;
  Angles now = anglesOf(view->forward);
  learnSensitivity(now, dt);
  lastAngles_ = now;

  const bool freshLook = look(senses, dt);
  auto tracked = std::find_if(seen_.begin(), seen_.end(), [this](const SeenAnimal& a) { return a.id == target_; });
  if (tracked == seen_.end() && !seen_.empty()) tracked = seen_.begin();
  if (tracked == seen_.end()) {
    target_ = nullptr;
    lastTargetPoint_.reset();
    unseenFor_ += dt;
    if (unseenFor_ > kScopeDownAfter) setScope(false, input);
    setTrigger(false, input);
    search(now, input, dt);
    return deeds;
  }
  unseenFor_ = 0;
  searchTurned_ = 0;
  Vec3 aim = lead(*tracked, view->position, freshLook);
  Angles want = anglesOf(aim - view->position);
  turnTowards(now, want, input, dt);
  input.setAxis("Vertical", tracked->distance > settings_.walkBeyond ? 1.0f : 0.0f);

  float off = std::hypot(wrapDegrees(want.yaw - now.yaw), want.pitch - now.pitch);
  if (off < settings_.fireCone * 4) setScope(true, input);
  AimOn on = senses.aimOn();
  setTrigger(scopeUp_ && on != AimOn::Nothing, input);
  return deeds;
}

}  // namespace hunt::bot
