/*
 * Tracks health until a dead body takes the object's place, turns look, move and jump input into
 * motion, and decides whether player input reaches an object. The motor keeps two values between
 * calls: pitch_, which aim and lookAt both change through applyPitch, and verticalSpeed_, which
 * jump sets and move hands to the CharacterController. A jump therefore shows only once move runs.
 */
#include "engine/first_person.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/camera.h"
#include "engine/physics.h"

namespace hunt {

namespace {

// Tripled or huge damage from data must not wrap health round to a large positive value.
int subtractClamped(int health, int amount) {
  // Worked out in 64 bits: health 100 with an amount of -2147483647 makes 2147483747, which is
  // clamped to 2147483647.
  std::int64_t left = std::int64_t{health} - amount;
  return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

void DamageReceiver::applyDamage(int amount, Vec3 velocity, int variantIndex) {
  if (health < 1) return;
  health = subtractClamped(health, amount);
  impactVelocity = velocity;
  if (health <= 0) die(variantIndex);
}

void DamageReceiver::die(int variantIndex) {
  if (variantIndex < 0 || variantIndex >= static_cast<int>(deadBodies.size())) return;
  if (SceneObject* body = world().instantiate(deadBodies[variantIndex], transform().position(),
                                              transform().rotation()))
    world().destroy(*body, kDeadBodySeconds);
  // This destroys the component's own object, so it comes last, after deadBodies and the transform
  // are read. Nothing here or in applyDamage may touch a member afterwards.
  world().destroyNow(object());
}

void DamageReceiver::reflect(TypeBuilder<DamageReceiver>& t) {
  t.field("health", &DamageReceiver::health)
      .field("deadBodies", &DamageReceiver::deadBodies)
      .field("impactVelocity", &DamageReceiver::impactVelocity);
}

// --- First-person motor --------------------------------------------------------------------------

namespace {

// Euler angles come back in [0, 360); pitch reads better about zero.
float signedDegrees(float degrees) {
  // fmod keeps the sign, so one correction is enough: 350 becomes -10 and -350 becomes 10.
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

void FirstPersonMotor::onCreate() {
  if (!view) {
    for (SceneObject* child : object().children())
      if (Camera* camera = child->getComponentInChildren<Camera>(true)) {
        view = &camera->object();
        break;
      }
  }
  // Takes over the tilt the view already has, so the first aim continues from it instead of
  // jumping to level.
  if (SceneObject* v = view.get()) pitch_ = clampPitch(signedDegrees(v->transform().localEulerAngles().x));
}

float FirstPersonMotor::clampPitch(float degrees) const {
  // Limits written the wrong way round still bound the pitch.
  float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
  return std::min(hi, std::max(lo, degrees));
}

void FirstPersonMotor::applyPitch(float degrees) {
  pitch_ = clampPitch(degrees);
  SceneObject* v = view.get();
  // When the view is the player itself, writing a pure pitch here would wipe out its yaw, so only
  // pitch_ changes.
  if (v && v != &object()) v->transform().setLocalRotation(Quat::euler(pitch_, 0, 0));
}

void FirstPersonMotor::aim(Vec2 look) {
  float step = lookSpeed * static_cast<float>(world().time().deltaTime);
  Transform& t = transform();
  // Multiplied on the left, the turn is about the world's up axis, however the player is tilted.
  // At lookSpeed 120, full input over a 0.02 s frame turns 2.4 degrees.
  t.setRotation(Quat::angleAxis(look.x * step, Vec3::up()) * t.rotation());
  // Subtracted because a positive pitch looks down.
  applyPitch(pitch_ - look.y * step);
}

void FirstPersonMotor::move(Vec3 input) {
  auto* controller = getComponent<CharacterController>();
  if (!controller) {
    reportMissing("CharacterController");
    return;
  }
  float dt = static_cast<float>(world().time().deltaTime);
  Vec2 planar{input.x, input.z};
  float length = std::sqrt(planar.x * planar.x + planar.y * planar.y);
  // Diagonal input must not walk faster than straight input.
  if (length > 1) planar = planar * (1 / length);
  // Only the yaw counts, so a tilted player still walks level.
  Quat heading = Quat::angleAxis(transform().eulerAngles().y, Vec3::up());
  Vec3 walk = (heading * Vec3::forward() * planar.y + heading * Vec3::right() * planar.x) * moveSpeed;

  // Clears the fall speed that would otherwise pile up while standing. An upward speed is kept, or
  // a jump would be lost while the controller still reports ground.
  if (controller->isGrounded() && verticalSpeed_ <= 0) verticalSpeed_ = 0;
  verticalSpeed_ -= gravity * dt;
  controller->move((walk + Vec3::up() * verticalSpeed_) * dt);
}

void FirstPersonMotor::jump(bool held) {
  if (!held) return;
  auto* controller = getComponent<CharacterController>();
  if (!controller) {
    reportMissing("CharacterController");
    return;
  }
  if (controller->isGrounded()) verticalSpeed_ = jumpSpeed;
}

void FirstPersonMotor::lookAt(Vec3 point) {
  SceneObject* v = view.get();
  // A view that is the player itself has no pitch of its own, so only the yaw is set.
  if (v == &object()) v = nullptr;
  Transform& t = transform();
  // A view off the turning axis moves as the player turns; a few rounds settle the yaw.
  for (int round = 0; round < 8; ++round) {
    Vec3 eye = v ? v->transform().position() : t.position();
    Vec3 to = point - eye;
    if (to.x * to.x + to.z * to.z < 1e-12f) break;  // straight above or below: any heading will do
    float yaw = std::atan2(to.x, to.z) * kRadToDeg;
    // Compared through signedDegrees because a yaw of -90 reads back as 270, the same heading.
    bool settled = std::abs(signedDegrees(yaw - t.eulerAngles().y)) < 1e-4f;
    t.setRotation(Quat::angleAxis(yaw, Vec3::up()));
    if (settled || !v) break;
  }
  if (!v) return;
  Transform* parent = v->transform().parent();
  Vec3 to = point - v->transform().position();
  // The pitch is a local rotation, so the direction is taken into the parent's space, after the
  // yaw above has settled.
  Vec3 local = parent ? parent->rotation().inverse() * to : to;
  float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
  if (horizontal == 0 && local.y == 0) return;
  // A point one unit up and one ahead gives 45 degrees, so a pitch of -45. applyPitch still clamps
  // it, so a steep point may stay out of the view's centre.
  applyPitch(-std::atan2(local.y, horizontal) * kRadToDeg);
}

void FirstPersonMotor::reflect(TypeBuilder<FirstPersonMotor>& t) {
  t.field("view", &FirstPersonMotor::view)
      .field("lookSpeed", &FirstPersonMotor::lookSpeed)
      .field("moveSpeed", &FirstPersonMotor::moveSpeed)
      .field("jumpSpeed", &FirstPersonMotor::jumpSpeed)
      .field("gravity", &FirstPersonMotor::gravity)
      .field("minPitch", &FirstPersonMotor::minPitch)
      .field("maxPitch", &FirstPersonMotor::maxPitch);
}

// --- First-person input ---------------------------------------------------------------------------

FirstPersonInput* FirstPersonInput::of(const SceneObject& object) {
  // The nearest component decides, even when disabled; one further up is not asked.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* input = o->getComponent<FirstPersonInput>()) return input;
  return nullptr;
}

bool FirstPersonInput::listening(const SceneObject& object) {
  const FirstPersonInput* input = of(object);
  return !input || input->enabled();
}

float FirstPersonInput::axis(const SceneObject& object, std::string_view name) {
  World* w = object.world();
  return w && listening(object) ? w->input().getAxis(name) : 0.0f;
}

bool FirstPersonInput::button(const SceneObject& object, std::string_view name) {
  World* w = object.world();
  return w && listening(object) && w->input().getButton(name);
}

bool FirstPersonInput::buttonDown(const SceneObject& object, std::string_view name) {
  World* w = object.world();
  return w && listening(object) && w->input().getButtonDown(name);
}

void registerFirstPersonComponents(Registry& registry) {
  registry.add<FirstPersonInput>("FirstPersonInput");
  registry.add<DamageReceiver>("DamageReceiver");
  registry.add<FirstPersonMotor>("FirstPersonMotor");
}

void installFirstPerson(World&) {}

}  // namespace hunt
