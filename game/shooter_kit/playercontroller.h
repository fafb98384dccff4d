#pragma once
// The shooter kit's player: walks, runs and jumps its character controller relative to the camera's
// heading, applies gravity while airborne, plays footsteps, drives the weapon's animator ("grounded",
// "speed", "jump") and takes damage through the message "Damage"; at 0 hit points or fewer the player
// object is removed. Input comes through the player's FirstPersonInput, so a panel can switch it off.
//
// playerrotate turns its object about the vertical axis with "Mouse X"; camerarotate tilts its object
// with "Mouse Y" within [minimumY, maximumY] and locks the cursor. Both turn slower while "Fire3" is held.

#include <vector>

#include "engine/audio.h"
#include "engine/core.h"

namespace game {

class playercontroller : public hunt::Component {
 public:
  hunt::Ref<hunt::SceneObject> mycamera;
  hunt::Ref<hunt::SceneObject> weaponRoot;
  float speed = 4;
  float runspeed = 8;
  float jumpHeight = 2;
  float jumpinterval = 1.5f;
  float gravity = 20;
  float dampTime = 2;
  float hitpoints = 100;
  std::vector<hunt::AudioClip> footSounds;
  hunt::Ref<hunt::AudioSource> myAudioSource;
  bool running = false;
  bool canrun = true;
  bool isenabled = true;

  void Damage(float damage) { hitpoints -= damage; }

  void onCreate() override;
  void onPhysicsStep() override;
  static void reflect(hunt::TypeBuilder<playercontroller>& t);

 private:
  static constexpr float kSpeedDampStep = 0.2f;

  void turnAxes();
  // The ground steps: jump and footsteps.
  void grounded(float hs);
  void footstep(float hs);

  hunt::Ref<hunt::SceneObject> reference;
  hunt::Vec3 forward{0, 0, 1};
  hunt::Vec3 right;
  hunt::Vec3 moveDirection;
  double nextjump = 1.2;
  double nextstep = 1;
  float stepinterval = 0;
};

class playerrotate : public hunt::Component {
 private:
  float sensitivityX = 6;

 public:
  float aimSens = 2;
  float normalSens = 6;

  // Sets the accumulated yaw, as a hand on the mouse would turn it (bots and tests).
  void turnTo(float yawDegrees);

  void onFrame() override;
  static void reflect(hunt::TypeBuilder<playerrotate>& t);

 private:
  float rotationX = 0;
};

class camerarotate : public hunt::Component {
 private:
  float sensitivityY = 6;

 public:
  float minimumY = -70;
  float maximumY = 70;
  float aimSens = 2;
  float normalSens = 6;

  // Sets the accumulated pitch (up positive), within the limits (bots and tests).
  void tiltTo(float pitchDegrees);

  void onFrame() override;
  static void reflect(hunt::TypeBuilder<camerarotate>& t);

 private:
  float rotationY = 0;
};

}  // namespace game
