/*
 * Polls the kill flag each frame and, while it is up, asks again for removal, the death clip and a
 * frozen body. A missing animation or body is reported without holding up the other steps.
 */
#include "game/hunt/death_stag.h"

#include "engine/animation.h"
#include "engine/physics.h"

namespace game {

namespace {
constexpr double kRemoveAfter = 5;  // seconds of game time
constexpr float kDeathFade = 1.5f;
}  // namespace

void DeathStag::reflect(hunt::TypeBuilder<DeathStag>& t) { t.field("Death", &DeathStag::Death); }

void DeathStag::onStart() {
  // A flag already up before the start, such as one set in scene data, is dropped here.
  Death = false;
  animation_ = getComponent<hunt::Animation>();
  body_ = getComponent<hunt::Rigidbody>();
}

void DeathStag::onFrame() {
  if (!Death) return;
  log("Shooted");
  world().destroy(object(), kRemoveAfter);
  if (auto* animation = animation_.get())
    animation->crossFade("death", kDeathFade);
  else
    reportMissing("Animation on its own object");
  if (auto* body = body_.get()) {
    body->isKinematic = true;
    body->useGravity = false;
  } else {
    reportMissing("Rigidbody on its own object");
  }
}

}  // namespace game
