#pragma once
// The first-person package's damage receiver: health, and the dead body that replaces its object when
// the health is used up.

#include <string>
#include <vector>

#include "engine/core.h"

namespace hunt {

class DamageReceiver : public Component {
 public:
  // How long a dead body stays in the scene.
  static constexpr double kDeadBodySeconds = 5;

  int health = 100;
  // Template names of the dead bodies, chosen by the variant index of the killing hit.
  std::vector<std::string> deadBodies;
  // The impact velocity of the last damage taken.
  Vec3 impactVelocity;

  // Ignored once health is below 1. The hit that brings health to 0 or below puts the dead body of
  // variantIndex where this object stands, to be removed 5 s later, and destroys this object at once.
  // An index outside deadBodies leaves everything in place; a missing template (said once on the
  // diagnostic channel) still destroys this object, so a kill always counts.
  void applyDamage(int amount, Vec3 impactVelocity, int variantIndex);

  static void reflect(TypeBuilder<DamageReceiver>& t);

 private:
  void die(int variantIndex);
};

// The first-person character motor: look input turns the player (yaw) and its view (pitch), move input
// walks it along the view's ground directions through the CharacterController on the same object,
// and jump lifts it off the ground. Gravity pulls it back.
class FirstPersonMotor : public Component {
 public:
  Ref<SceneObject> view;     // the camera object that pitches (a child of the player)
  float lookSpeed = 120;     // degrees a second at full look input
  float moveSpeed = 5;       // units a second at full move input
  float jumpSpeed = 5;       // units a second upwards when a jump starts
  float gravity = 9.81f;
  float minPitch = -80, maxPitch = 80;

  // Look input: x turns right, y looks up; scaled by lookSpeed and the frame time.
  void aim(Vec2 look);
  // Move input: x sideways (right), z forward, along the view's heading on the ground.
  void move(Vec3 input);
  // Starts a jump when held and on the ground.
  void jump(bool held);
  // Turns the player and the view at once so the view looks at `point` (for bots and tests).
  void lookAt(Vec3 point);
  float pitch() const { return pitch_; }

  void onCreate() override;
  static void reflect(TypeBuilder<FirstPersonMotor>& t);

 private:
  float clampPitch(float degrees) const;
  void applyPitch(float degrees);

  float pitch_ = 0;
  float verticalSpeed_ = 0;
};

// The player's input switch. Components that steer a first-person player read their axes and buttons
// through the FirstPersonInput on the player (the object or an ancestor): while it is disabled they
// read no input at all, so a menu on top of the hunt can switch the player off and on again.
//
//   float h = FirstPersonInput::axis(object(), "Horizontal");   // 0 while the player's input is off
class FirstPersonInput : public Component {
 public:
  // The input component on `object` or its nearest ancestor that has one; nullptr when none has.
  static FirstPersonInput* of(const SceneObject& object);
  // Whether input reaches `object`: true without an input component, else its enabled flag.
  static bool listening(const SceneObject& object);
  static float axis(const SceneObject& object, std::string_view name);
  static bool button(const SceneObject& object, std::string_view name);      // held
  static bool buttonDown(const SceneObject& object, std::string_view name);  // went down this frame
};

void registerFirstPersonComponents(Registry& registry);
// The package keeps no system of its own.
void installFirstPerson(World& world);

}  // namespace hunt
