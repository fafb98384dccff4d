#include "app/bot/brain.h"

#include <algorithm>
#include <cmath>

namespace hunt::bot {

namespace {

constexpr float kSearchTurnShare = 0.5f;  // a search sweep turns at half the top rate
constexpr double kScopeDownAfter = 1.5;   // seconds without a target before the scope comes down
constexpr float kTurnGain = 0.6f;         // share of the error taken out per frame: no overshoot
constexpr float kTurnMargin = 0.95f;      // the hand keeps under its top speed
constexpr float kWalkOnWithin = 25;       // degrees off a dot's bearing within which it walks on
constexpr float kSearchPitch = -2;        // eyes a little down while searching: the ground is where they are
constexpr float kLearnFrom = 0.25f;       // degrees a frame's turn must reach to teach the hand anything

// Into [-180, 180] in one step, whatever the size of the angle.
float wrapDegrees(float d) {
  if (!std::isfinite(d)) return 0;
  return std::remainder(d, 360.0f);
}

float angleBetween(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

Profile expertProfile() { return Profile{}; }

Profile casualProfile() {
  Profile p;
  p.name = "casual";
  p.turnRate = 120;
  p.reaction = 0.3;
  p.aimWander = 2.5f;
  p.settle = 0.45;
  p.aimFloor = 0.25f;
  p.leadError = 0.5f;
  p.fireCone = 0.5f;
  p.waitsForCrosshair = false;
  p.betweenShots = 0.6;
  p.walkBeyond = 110;
  p.headWithin = 0;
  p.lookEvery = 0.1;
  return p;
}

std::optional<Profile> profileNamed(const std::string& name) {
  if (name == "expert") return expertProfile();
  if (name == "casual") return casualProfile();
  return std::nullopt;
}

HuntBrain::Angles HuntBrain::anglesOf(Vec3 d) {
  Vec3 n = d.normalized();
  return {std::atan2(n.x, n.z) * kRadToDeg, std::asin(std::clamp(n.y, -1.0f, 1.0f)) * kRadToDeg};
}

void HuntBrain::reset() {
  lastAngles_.reset();
  lastForward_.reset();
  lastAxisX_ = lastAxisY_ = 0;
  target_ = nullptr;
  lastTargetPoint_.reset();
  scopeUp_ = triggerHeld_ = walking_ = false;
  unseenFor_ = searchTurned_ = 0;
  reactionLeft_ = onTargetFor_ = 0;
  sinceShot_ = 1e9;
  seen_.clear();
  looked_ = false;
  sinceLook_ = lookGap_ = 0;
}

float HuntBrain::measureTurn(Vec3 forward, double dt) {
  float rate = lastForward_ && dt > 0 ? angleBetween(*lastForward_, forward) / static_cast<float>(dt) : 0;
  lastForward_ = forward;
  return rate;
}

// From the turn seen since last frame. A small turn says too little to learn from (the angles' own
// rounding would be most of it), and a gain is only ever raised at once, lowered gently: a hand that
// thinks the mouse slower than it is turns too fast.
void HuntBrain::learnSensitivity(Angles now, double dt) {
  if (!lastAngles_ || dt <= 0) return;
  auto learn = [dt](float& gain, float axis, float turned) {
    const float expected = std::abs(axis * gain * static_cast<float>(dt));
    if (expected < kLearnFrom) return;
    float seen = turned / (axis * static_cast<float>(dt));
    if (!std::isfinite(seen) || seen <= 1) return;
    gain = seen > gain ? seen : gain * 0.8f + seen * 0.2f;
  };
  learn(yawGain_, lastAxisX_, wrapDegrees(now.yaw - lastAngles_->yaw));
  learn(pitchGain_, lastAxisY_, now.pitch - lastAngles_->pitch);
}

// One step towards `want`, bounded as a whole: the view's path on the sphere, yaw and pitch together,
// stays under the top rate.
void HuntBrain::turnTowards(Angles now, Angles want, InputDriver& input, double dt, float share) {
  const float top = profile_.turnRate * share * kTurnMargin * static_cast<float>(dt);
  float yawStep = wrapDegrees(want.yaw - now.yaw) * kTurnGain;
  float pitchStep = (want.pitch - now.pitch) * kTurnGain;
  const float across = std::cos(now.pitch * kDegToRad);
  const float path = std::hypot(yawStep * across, pitchStep);
  if (path > top) {
    yawStep *= top / path;
    pitchStep *= top / path;
  }
  lastAxisX_ = yawStep / (yawGain_ * static_cast<float>(dt));
  lastAxisY_ = pitchStep / (pitchGain_ * static_cast<float>(dt));
  input.setAxis("Mouse X", lastAxisX_);
  input.setAxis("Mouse Y", lastAxisY_);
}

// Nothing in sight: down with the scope, so the minimap shows; walk towards the nearest dot on it,
// else towards the loudest call, else sweep round at eye level and walk on.
void HuntBrain::search(PlayerSenses& senses, Angles now, InputDriver& input, double dt) {
  if (unseenFor_ > kScopeDownAfter) setScope(false, input);
  setTrigger(false, input);
  std::vector<MapDot> dots = senses.mapDots();
  std::optional<Vec3> towards;
  if (!dots.empty()) {
    towards = std::min_element(dots.begin(), dots.end(), [](const MapDot& a, const MapDot& b) {
                return a.distance < b.distance;
              })->direction;
  } else if (std::vector<HeardSound> heard = senses.animalSounds(); !heard.empty()) {
    towards = std::max_element(heard.begin(), heard.end(), [](const HeardSound& a, const HeardSound& b) {
                return a.loudness < b.loudness;
              })->direction;
  }
  if (towards) {
    Angles want{anglesOf(*towards).yaw, kSearchPitch};
    turnTowards(now, want, input, dt, kSearchTurnShare);
    walk(std::abs(wrapDegrees(want.yaw - now.yaw)) < kWalkOnWithin, input);
    return;
  }
  float rate = profile_.turnRate * kSearchTurnShare;
  turnTowards(now, {now.yaw + rate * static_cast<float>(dt) / kTurnGain, kSearchPitch}, input, dt, kSearchTurnShare);
  searchTurned_ += rate * dt;
  walk(searchTurned_ > 360, input);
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

void HuntBrain::walk(bool on, InputDriver& input) {
  walking_ = on;
  input.setAxis("Vertical", on ? 1.0f : 0.0f);
}

// A running animal is met where it will be when the bullet gets there, as well as the hand judges
// its speed and distance. Between two looks the hand follows where the animal was going.
Vec3 HuntBrain::lead(const SeenAnimal& target, Vec3 eye, bool freshLook) {
  const Vec3 seenAt = target.seenAt(eye);
  if (freshLook) {
    if (target.id == target_ && lastTargetPoint_ && lookGap_ > 0)
      targetVelocity_ = targetVelocity_ * 0.5f + ((seenAt - *lastTargetPoint_) / static_cast<float>(lookGap_)) * 0.5f;
    else
      targetVelocity_ = {};
    lastTargetPoint_ = seenAt;
  }
  Vec3 now = seenAt + targetVelocity_ * static_cast<float>(sinceLook_);
  float flight = (now - eye).length() / profile_.bulletSpeed;
  return now + targetVelocity_ * (flight * leadFactor_);
}

void HuntBrain::newTarget(const SeenAnimal& target) {
  target_ = target.id;
  lastTargetPoint_.reset();
  targetVelocity_ = {};
  reactionLeft_ = profile_.reaction;
  onTargetFor_ = 0;
  leadFactor_ = 1 + uniform(-profile_.leadError, profile_.leadError);
  float a = uniform(0, 6.2831853f);
  wander_ = {std::cos(a) * profile_.aimWander, std::sin(a) * profile_.aimWander};
}

// The eyes take in the field every lookEvery seconds, as a person's attention does, not every frame.
bool HuntBrain::look(PlayerSenses& senses, double dt) {
  sinceLook_ += dt;
  if (looked_ && sinceLook_ + 1e-9 < profile_.lookEvery) return false;
  seen_ = senses.animalsInSight(profile_.headWithin);
  lookGap_ = sinceLook_;
  sinceLook_ = 0;
  looked_ = true;
  return true;
}

void HuntBrain::aimAndFire(PlayerSenses& senses, const SeenAnimal& target, const PlayerSenses::View& view,
                           Angles now, InputDriver& input, double dt, bool freshLook) {
  if (reactionLeft_ > 0) {  // it has seen the animal; the hand has not moved yet
    reactionLeft_ -= dt;
    walk(false, input);
    input.setAxis("Mouse X", lastAxisX_ = 0);
    input.setAxis("Mouse Y", lastAxisY_ = 0);
    return;
  }
  const bool head = target.headShows && target.distance < profile_.headWithin;
  SeenAnimal aimed = target;
  if (head) aimed.direction = target.headDirection;
  Vec3 aim = lead(aimed, view.position, freshLook);
  Angles exact = anglesOf(aim - view.position);
  // The wander settles while the aim is held on the animal, down to what the hand never loses.
  const float left = std::max(profile_.aimFloor / std::max(profile_.aimWander, 1e-3f),
                              static_cast<float>(std::exp2(-onTargetFor_ / profile_.settle)));
  Angles want{exact.yaw + wander_.yaw * left, exact.pitch + wander_.pitch * left};
  turnTowards(now, want, input, dt);
  walk(target.distance > profile_.walkBeyond, input);

  float off = std::hypot(wrapDegrees(want.yaw - now.yaw) * std::cos(now.pitch * kDegToRad), want.pitch - now.pitch);
  if (off < profile_.fireCone * 4) {
    setScope(true, input);
    onTargetFor_ += dt;
  }
  sinceShot_ += dt;
  bool pull = scopeUp_ && off < profile_.fireCone && !walking_;
  if (pull && profile_.waitsForCrosshair) pull = senses.aimOn() != AimOn::Nothing;
  if (profile_.betweenShots > 0) {
    // One pull at a time: the trigger goes back, and the hand looks again before the next.
    if (triggerHeld_) pull = false;
    else if (sinceShot_ < profile_.betweenShots) pull = false;
    if (pull) {
      sinceShot_ = 0;
      float a = uniform(0, 6.2831853f);
      wander_ = {std::cos(a) * profile_.aimWander * 0.5f, std::sin(a) * profile_.aimWander * 0.5f};
      onTargetFor_ = 0;
    }
  }
  setTrigger(pull, input);
}

FrameDeeds HuntBrain::think(PlayerSenses& senses, InputDriver& input, double dt) {
  FrameDeeds deeds;
  deeds.shots = senses.newMuzzleFlashes();
  PlayerSenses::Heard heard = senses.newHitSounds();
  deeds.hits = heard.hits;
  deeds.headshots = heard.headHits;
  std::optional<PlayerSenses::View> view = senses.view();
  if (!view) return deeds;
  deeds.turnRate = measureTurn(view->forward, dt);
  Angles now = anglesOf(view->forward);
  learnSensitivity(now, dt);
  lastAngles_ = now;

  const bool freshLook = look(senses, dt);
  auto tracked = std::find_if(seen_.begin(), seen_.end(), [this](const SeenAnimal& a) { return a.id == target_; });
  if (tracked == seen_.end() && !seen_.empty()) {
    tracked = seen_.begin();
    newTarget(*tracked);
  }
  if (tracked == seen_.end()) {
    target_ = nullptr;
    lastTargetPoint_.reset();
    unseenFor_ += dt;
    search(senses, now, input, dt);
    return deeds;
  }
  unseenFor_ = 0;
  searchTurned_ = 0;
  aimAndFire(senses, *tracked, *view, now, input, dt, freshLook);
  return deeds;
}

}  // namespace hunt::bot
