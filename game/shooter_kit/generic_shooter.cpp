/*
 * Runs a weapon's ready sequence, aiming, shots and reloads. onFrame() saves the playback
 * positions, eases the zoom, then settles canfire from running, retracting and empty ammunition
 * before it tests the trigger, so that order must stay. The weapon's Animation doubles as a lock:
 * neither a shot nor a reload begins while a clip plays. The timed parts are routines that report
 * back to the frame loop through isreloading and canaim. The saved positions let onstart() pick up
 * a reload that was cut short.
 */
#include "game/shooter_kit/generic_shooter.h"

#include "game/progress/pref_keys.h"

#include <algorithm>

#include "engine/animation.h"
#include "engine/first_person.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "game/common/scene_refs.h"
#include "game/shooter_kit/playercontroller.h"
#include "game/shooter_kit/raycastfire.h"
#include "game/shooter_kit/weapon_sway.h"

namespace game {

using hunt::FirstPersonInput;

// Running state such as canfire and isreloading is listed beside the tuning values; frame and
// audioTime are not, since onFrame() samples them anew.
void genericShooter::reflect(hunt::TypeBuilder<genericShooter>& t) {
  using G = genericShooter;
  t.field("normalposition", &G::normalposition)
      .field("aimposition", &G::aimposition)
      .field("retractPos", &G::retractPos)
      .field("speed", &G::speed)
      .field("normalFOV", &G::normalFOV)
      .field("aimFOV", &G::aimFOV)
      .field("weaponnormalFOV", &G::weaponnormalFOV)
      .field("weaponaimFOV", &G::weaponaimFOV)
      .field("weaponcamera", &G::weaponcamera)
      .field("player", &G::player)
      .field("weaponRoot", &G::weaponRoot)
      .field("twohanded", &G::twohanded)
      .field("myAudioSource", &G::myAudioSource)
      .field("fireAudioSource", &G::fireAudioSource)
      .field("readySound", &G::readySound)
      .field("reloadSound", &G::reloadSound)
      .field("fireSound", &G::fireSound)
      .field("emptySound", &G::emptySound)
      .field("readyAnim", &G::readyAnim)
      .field("reloadAnim", &G::reloadAnim)
      .field("fireAnim", &G::fireAnim)
      .field("fireAnimSpeed", &G::fireAnimSpeed)
      .field("ammoToReload", &G::ammoToReload)
      .field("currentammo", &G::currentammo)
      .field("ammo", &G::ammo)
      .field("projectilecount", &G::projectilecount)
      .field("damage", &G::damage)
      .field("range", &G::range)
      .field("force", &G::force)
      .field("spreadNormal", &G::spreadNormal)
      .field("spreadAim", &G::spreadAim)
      .field("inaccuracy", &G::inaccuracy)
      .field("muzzle", &G::muzzle)
      .field("rayfirer", &G::rayfirer)
      .field("shell", &G::shell)
      .field("shellPos", &G::shellPos)
      .field("shellejectdelay", &G::shellejectdelay)
      .field("clipShell", &G::clipShell)
      .field("canfire", &G::canfire)
      .field("canaim", &G::canaim)
      .field("canreload", &G::canreload)
      .field("isreloading", &G::isreloading)
      .field("retract", &G::retract)
      .command("doRetract", &G::doRetract)
      .command("doNormal", &G::doNormal)
      .command("onstart", &G::onstart);
}

// ------------------------------------------------------------------------------------------------
// Lookups
// ------------------------------------------------------------------------------------------------

hunt::Animation* genericShooter::animation() {
  auto* a = getComponent<hunt::Animation>();
  if (!a) reportMissing("Animation on the weapon");
  return a;
}

// Gives nullptr, after reporting it, when either player or its component is absent; callers test
// the result, so the rest of the frame still runs.
playercontroller* genericShooter::controller() {
  auto* c = player ? player->getComponent<playercontroller>() : nullptr;
  if (!c) reportMissing("playercontroller on player");
  return c;
}

raycastfire* genericShooter::firer() {
  auto* f = rayfirer ? rayfirer->getComponent<raycastfire>() : nullptr;
  if (!f) reportMissing("raycastfire on rayfirer");
  return f;
}

// ------------------------------------------------------------------------------------------------
// Ready sequence
// ------------------------------------------------------------------------------------------------

void genericShooter::onStart() {
  if (hunt::Animation* a = animation()) a->stop();
  onstart();
}

// Goes through the whole ready sequence again, so a reload still marked as under way is resumed
// here too.
void genericShooter::doNormal() {
  retract = false;
  onstart();
}

void genericShooter::onstart() {
  if (hunt::AudioSource* s = myAudioSource.get()) s->stop();
  if (hunt::AudioSource* s = fireAudioSource.get()) s->stop();
  retract = false;
  if (auto* animator = weaponRoot ? weaponRoot->getComponent<hunt::Animator>() : nullptr)
    animator->setBool("twohanded", twohanded);
  else
    reportMissing("Animator on weaponRoot");
  // The firer works from its own copy of these values. Of the five, aimStep() later refreshes just
  // inaccuracy; a change to the others is handed over when this sequence runs again.
  if (raycastfire* f = firer()) {
    f->inaccuracy = inaccuracy;
    f->damage = damage;
    f->range = range;
    f->force = force;
    f->projectilecount = projectilecount;
  }
  hunt::Animation* a = animation();
  // Has to precede the reload below, because reload() turns back while a clip is playing.
  if (a) a->stop();
  // A reload in progress replaces the rest of the sequence: no ready sound or clip, and clipShell
  // is left to deactivateShell().
  if (isreloading) return reload();
  setActive(*this, clipShell, true, "clipShell");
  if (hunt::AudioSource* s = myAudioSource.get()) {
    s->clip = readySound;
    s->loop = false;
    s->volume = 1;
    prefkeys::followSoundSwitch(*s, world().prefs());
    s->play();
  } else {
    reportMissing("myAudioSource");
  }
  if (a) a->play(readyAnim);
  canfire = true;
}

// ------------------------------------------------------------------------------------------------
// Every frame
// ------------------------------------------------------------------------------------------------

void genericShooter::onFrame() {
  hunt::AudioSource* source = myAudioSource.get();
  // Saved every frame because onstart() stops the sources and the clip before a resumed reload
  // needs to know how far it had got. An absent source or state counts as 0, the beginning.
  audioTime = source ? source->time() : 0;
  hunt::Animation* a = animation();
  const hunt::AnimationState* reloadState = a ? a->state(reloadAnim) : nullptr;
  frame = reloadState ? reloadState->normalizedTime() : 0;

  zoomCameras();
  // Set afresh from the controller each frame, so the vetoes by retract and ammunitionStep() must
  // come after this line.
  if (playercontroller* c = controller()) canfire = !c->running;
  if (retract) {
    canfire = false;
    const float dt = static_cast<float>(world().time().deltaTime);
    transform().setLocalPosition(hunt::moveTowards(transform().localPosition(), retractPos, 5 * dt));
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
  }
  aimStep();
  ammunitionStep();
  // Tests the held button, not the press, so the weapon repeats at the pace fire() allows.
  if (FirstPersonInput::button(object(), "Fire1") && canfire && !isreloading) fire();
}

// The targets are the ones chosen in the previous frame.
void genericShooter::zoomCameras() {
  // The rate is a share of the remaining gap, so the zoom slows as it nears its target: a 0.02 s
  // frame covers 0.04 of it, taking 60 towards 20 to 58.4.
  const float rate = 2 * static_cast<float>(world().time().deltaTime);
  if (hunt::Camera* main = hunt::Camera::main(world()))
    main->fieldOfView = hunt::lerp(main->fieldOfView, nextField, rate);
  else
    reportMissing("main camera (a camera on an object tagged \"MainCamera\")");
  if (hunt::Camera* weapon = weaponcamera.get())
    weapon->fieldOfView = hunt::lerp(weapon->fieldOfView, weaponnextfield, rate);
  else
    reportMissing("weaponcamera");
}

// Aiming needs both the held button and canaim. Since setreload() clears canaim, a reload returns
// the weapon to its normal position and zoom even while "Fire3" stays down.
void genericShooter::aimStep() {
  const bool aiming = FirstPersonInput::button(object(), "Fire3") && canaim;
  const float dt = static_cast<float>(world().time().deltaTime);
  inaccuracy = aiming ? spreadAim : spreadNormal;
  if (auto* sway = getComponent<weaponSway>()) sway->doaim = aiming;
  transform().setLocalPosition(
      hunt::moveTowards(transform().localPosition(), aiming ? aimposition : normalposition, speed * dt));
  nextField = aiming ? aimFOV : normalFOV;
  weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
  if (playercontroller* c = controller()) c->canrun = !aiming;
  // Sent before onFrame() tests the trigger, so a shot in this frame already has the spread of the
  // current stance.
  if (raycastfire* f = firer()) f->inaccuracy = inaccuracy;
}

void genericShooter::ammunitionStep() {
  if (currentammo > 0) return;
  // Asked for again each frame while the magazine is empty, because reload() may turn back on a
  // playing clip.
  if (ammo > 0) return reload();
  canfire = false;
  canreload = false;
  // With magazine and reserve both empty, each press gives one click; holding the button does not
  // repeat it.
  if (FirstPersonInput::buttonDown(object(), "Fire1")) {
    if (hunt::AudioSource* s = myAudioSource.get()) {
      prefkeys::followSoundSwitch(*s, world().prefs());
      s->playOneShot(emptySound);
    } else {
      reportMissing("myAudioSource");
    }
  } else {
    canreload = true;
  }
}

// ------------------------------------------------------------------------------------------------
// Shots and reloads
// ------------------------------------------------------------------------------------------------

void genericShooter::fire() {
  hunt::Animation* a = animation();
  // A playing clip blocks the shot, so the length of fireAnim at fireAnimSpeed limits the rate of
  // fire. Past this line the Animation is known to exist.
  if (!a || a->isPlaying()) return;
  emitMuzzle();
  if (hunt::SceneObject* f = rayfirer.get())
    f->sendMessage("fire");
  else
    reportMissing("rayfirer");
  if (hunt::AudioSource* s = fireAudioSource.get()) {
    s->clip = fireSound;
    // Varies the pitch a little so repeated shots do not sound identical; a draw of 0.5 gives
    // 1.03.
    s->pitch = 0.98f + 0.1f * world().random().value();
    prefkeys::followSoundSwitch(*s, world().prefs());
    s->play();
  } else {
    reportMissing("fireAudioSource");
  }
  if (hunt::AnimationState* state = a->state(fireAnim)) state->setSpeed(fireAnimSpeed);
  a->play(fireAnim);
  --currentammo;
  startRoutine(ejectshell());
  // If the shot's own clip is still playing, reload() turns back here and ammunitionStep() tries
  // again in later frames while ammo remains.
  if (currentammo <= 0) reload();
}

void genericShooter::emitMuzzle() {
  hunt::SceneObject* root = muzzle.get();
  if (!root) return reportMissing("muzzle");
  // Walks the muzzle object and all its descendants with an explicit stack, so particle systems at
  // any depth emit one particle each.
  std::vector<hunt::SceneObject*> pending{root};
  while (!pending.empty()) {
    hunt::SceneObject* o = pending.back();
    pending.pop_back();
    for (hunt::ParticleSystem* p : o->getComponents<hunt::ParticleSystem>()) p->emit(1);
    pending.insert(pending.end(), o->children().begin(), o->children().end());
  }
}

void genericShooter::reload() {
  hunt::Animation* a = animation();
  if (!a || a->isPlaying() || !canreload) return;
  const float length = a->clipLength(reloadAnim);
  // Turns the saved fraction into seconds. A 3 s clip at frame 0.4 has played 1.2 s, so
  // setreload() waits 1.8 s and deactivateShell() 0.3 s, up to the clip's middle.
  const float played = length * frame;
  startRoutine(setreload(length - played));
  startRoutine(deactivateShell(length * 0.5 - played));
  if (hunt::AudioSource* s = myAudioSource.get()) {
    s->clip = reloadSound;
    s->loop = false;
    s->volume = 1;
    prefkeys::followSoundSwitch(*s, world().prefs());
    s->play();
    // Moves the sound to the saved position, as setTime() below does for the animation, so both
    // continue together.
    s->setTime(audioTime);
  } else {
    reportMissing("myAudioSource");
  }
  if (hunt::AnimationState* state = a->state(reloadAnim)) state->setTime(played);
  a->play(reloadAnim);
  // Capped by the reserve: with ammoToReload 30 and ammo 12, 12 rounds move and ammo ends at 0.
  // They are credited at once, while isreloading holds off firing until the clip is over.
  const int moved = std::min(ammoToReload, ammo);
  ammoToReload = moved;
  ammo -= moved;
  currentammo += moved;
}

hunt::Routine genericShooter::ejectshell() {
  co_await hunt::waitSeconds(shellejectdelay);
  // Read after the wait, since the object may have gone during the delay.
  hunt::SceneObject* at = shellPos.get();
  if (!at) {
    reportMissing("shellPos");
    co_return;
  }
  if (shell.empty()) co_return;
  hunt::SceneObject* casing = world().instantiate(shell, at->transform().position(), at->transform().rotation());
  if (!casing) co_return;
  if (auto* body = casing->getComponent<hunt::Rigidbody>()) {
    // Force and torque are given in the casing's own axes and turned into world space, so shells
    // leave the same side whichever way the weapon faces.
    const hunt::Quat turn = casing->transform().rotation();
    body->addForce(turn * hunt::Vec3{20, 80, 0});
    body->addTorque(turn * hunt::Vec3{35, 45, 0});
  }
}

// Hides clipShell for the first half of the reload, then shows it again.
hunt::Routine genericShooter::deactivateShell(double wait) {
  setActive(*this, clipShell, false, "clipShell");
  co_await hunt::waitSeconds(wait);
  setActive(*this, clipShell, true, "clipShell");
}

// Holds off firing through isreloading, which onFrame() tests, and aiming through canaim, for what
// is left of the clip.
hunt::Routine genericShooter::setreload(double wait) {
  isreloading = true;
  canaim = false;
  co_await hunt::waitSeconds(wait);
  isreloading = false;
  canaim = true;
}

}  // namespace game
