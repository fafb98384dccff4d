/*
 * Turns input into movement, footsteps and view rotation through three components.
 * playercontroller works in the physics step: it first takes its axes from the camera's heading,
 * then feeds the animator, settles the vertical speed and finally moves the controller.
 * playerrotate and camerarotate work per frame, and each keeps its own accumulated angle, which it
 * writes over its object's rotation. The physics step reads the camera's yaw from the transform,
 * so the two sides share no fields.
 */
#include "game/shooter_kit/playercontroller.h"

#include "game/progress/pref_keys.h"

#include <cmath>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/first_person.h"
#include "engine/physics.h"

namespace game {

using hunt::FirstPersonInput;
using hunt::Vec3;

void playercontroller::reflect(hunt::TypeBuilder<playercontroller>& t) {
  t.field("mycamera", &playercontroller::mycamera)
      .field("weaponRoot", &playercontroller::weaponRoot)
      .field("speed", &playercontroller::speed)
      .field("runspeed", &playercontroller::runspeed)
      .field("jumpHeight", &playercontroller::jumpHeight)
      .field("jumpinterval", &playercontroller::jumpinterval)
      .field("gravity", &playercontroller::gravity)
      .field("dampTime", &playercontroller::dampTime)
      .field("hitpoints", &playercontroller::hitpoints)
      .field("footSounds", &playercontroller::footSounds)
      .field("myAudioSource", &playercontroller::myAudioSource)
      .field("running", &playercontroller::running)
      .field("canrun", &playercontroller::canrun)
      .field("isenabled", &playercontroller::isenabled)
      .message("Damage", &playercontroller::Damage);
}

// The reference only carries the camera's yaw; as a child of the player it goes with it.
void playercontroller::onCreate() { reference = &world().createObject("reference", &object()); }

// Flattens the camera's view to a heading: only the yaw goes to the reference, so looking down
// does not shorten the stride. Right is forward turned a quarter, so (0, 0, 1) gives (1, 0, 0).
// Without a camera the yaw falls back to 0; without a reference the axes keep their last values.
void playercontroller::turnAxes() {
  hunt::SceneObject* ref = reference.get();
  hunt::SceneObject* camera = mycamera.get();
  if (!camera) reportMissing("mycamera");
  if (!ref) return;
  const float yaw = camera ? camera->transform().eulerAngles().y : 0.0f;
  ref->transform().setEulerAngles({0, yaw, 0});
  forward = ref->transform().forward();
  right = {forward.z, 0, -forward.x};
}

void playercontroller::onPhysicsStep() {
  turnAxes();
  const float h = FirstPersonInput::axis(object(), "Horizontal");
  const float v = FirstPersonInput::axis(object(), "Vertical");
  const Vec3 m = right * h + forward * v;
  if (hitpoints <= 0) world().destroy(object());

  auto* controller = getComponent<hunt::CharacterController>();
  if (!controller) return reportMissing("CharacterController on the player");
  if (!isenabled) {
    controller->setEnabled(false);
    return;
  }
  controller->setEnabled(true);

  const Vec3 velocity = controller->velocity();
  const float hs = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  hunt::Animator* animator = weaponRoot ? weaponRoot->getComponent<hunt::Animator>() : nullptr;
  if (!animator) reportMissing("Animator on weaponRoot");
  if (animator) animator->setBool("grounded", controller->isGrounded());
  // Seconds between footsteps, one for each 3 units walked: 0.75 at a speed of 4 and 0.375 at 8.
  // Standing still makes this infinite, but footstep returns below 0.5 before it reads the value.
  stepinterval = 3 / hs;
  if (animator) animator->setFloat("speed", hs, dampTime, kSpeedDampStep);

  const float dt = static_cast<float>(world().time().deltaTime);
  if (controller->isGrounded()) {
    grounded(hs);
  } else {
    moveDirection.y -= gravity * dt;
    // Pushed ahead on each airborne step, so the wait for the next jump runs from the last step in
    // the air, not from take-off.
    nextjump = world().time().time + jumpinterval;
  }

  const bool run = FirstPersonInput::button(object(), "Fire2") && canrun;
  running = run;
  const float chosen = run ? runspeed : speed;
  // Only x and z are rewritten; y keeps the vertical speed that jumps and gravity build up across
  // steps.
  moveDirection.x = m.x * chosen;
  moveDirection.z = m.z * chosen;
  if (controller->enabled()) controller->move(moveDirection * dt);
}

void playercontroller::grounded(float hs) {
  const double now = world().time().time;
  bool jumped = false;
  if (FirstPersonInput::button(object(), "Jump") && now > nextjump) {
    nextjump = now + jumpinterval;
    moveDirection.y = jumpHeight;
    jumped = true;
  }
  // Written on grounded steps only, so the true of a jump lasts through the flight until a
  // grounded step without a jump clears it.
  if (auto* animator = weaponRoot ? weaponRoot->getComponent<hunt::Animator>() : nullptr)
    animator->setBool("jump", jumped);
  footstep(hs);
}

void playercontroller::footstep(float hs) {
  hunt::AudioSource* source = myAudioSource.get();
  const double now = world().time().time;
  if (hs < 0.5f || !(now > nextstep)) return;
  if (!source) return reportMissing("myAudioSource");
  // nextstep moves only when a sound is about to start: a footstep that finds the source still
  // playing is tried again on the next physics step.
  if (source->isPlaying() || footSounds.empty()) return;
  nextstep = now + stepinterval;
  hunt::Random& random = world().random();
  source->clip = footSounds[static_cast<size_t>(random.range(0, static_cast<int>(footSounds.size())))];
  // Varies the pitch a little from step to step: a draw of 0.5 plays at 1.03.
  source->pitch = 0.98f + 0.1f * random.value();
  prefkeys::followSoundSwitch(*source, world().prefs());
  source->play();
}

// --- Rotations -----------------------------------------------------------------------------------

void playerrotate::reflect(hunt::TypeBuilder<playerrotate>& t) {
  t.field("sensitivityX", &playerrotate::sensitivityX)
      .field("aimSens", &playerrotate::aimSens)
      .field("normalSens", &playerrotate::normalSens)
      .field("rotationX", &playerrotate::rotationX);
}

// Goes through rotationX because onFrame rewrites the rotation from it; a yaw set on the transform
// alone would be lost at the next frame.
void playerrotate::turnTo(float yawDegrees) {
  rotationX = yawDegrees;
  transform().setLocalEulerAngles({0, rotationX, 0});
}

void playerrotate::onFrame() {
  // Chosen anew each frame, so a value stored in sensitivityX from outside lasts only until the
  // next one.
  sensitivityX = FirstPersonInput::button(object(), "Fire3") ? aimSens : normalSens;
  rotationX += FirstPersonInput::axis(object(), "Mouse X") * sensitivityX;
  transform().setLocalEulerAngles({0, rotationX, 0});
}

void camerarotate::reflect(hunt::TypeBuilder<camerarotate>& t) {
  t.field("sensitivityY", &camerarotate::sensitivityY)
      .field("minimumY", &camerarotate::minimumY)
      .field("maximumY", &camerarotate::maximumY)
      .field("rotationY", &camerarotate::rotationY)
      .field("aimSens", &camerarotate::aimSens)
      .field("normalSens", &camerarotate::normalSens);
}

void camerarotate::tiltTo(float pitchDegrees) {
  // Pitch counts up as positive, the local x angle counts it as negative: with the default limits
  // tiltTo(90) stores 70 and sets x to -70.
  rotationY = hunt::clamp(pitchDegrees, minimumY, maximumY);
  transform().setLocalEulerAngles({-rotationY, transform().localEulerAngles().y, 0});
}

void camerarotate::onFrame() {
  hunt::displayOf(world()).cursorLocked = true;
  sensitivityY = FirstPersonInput::button(object(), "Fire3") ? aimSens : normalSens;
  rotationY += FirstPersonInput::axis(object(), "Mouse Y") * sensitivityY;
  // Clamps the stored angle, not just the pose, so mouse travel beyond a limit need not be undone
  // before the view moves back.
  rotationY = hunt::clamp(rotationY, minimumY, maximumY);
  transform().setLocalEulerAngles({-rotationY, transform().localEulerAngles().y, 0});
}

}  // namespace game
