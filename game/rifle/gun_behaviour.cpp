/*
 * Runs the rifle: shot timing, the scope toggle, the animator's poses and the crosshair or scope
 * overlay. Each frame advances the fire timer, refreshes the aim hit and handles the trigger, then
 * the scope button, the cameras and the poses copied from the player's Movement. Zooming is the
 * shared state: it decides whether the trigger shoots, which cameras and map show, and what onGui
 * draws. A shot passes through Shoot, which sends both the spent shell and the bullet through
 * launch, using the templates and components that onStart has looked up.
 */
#include "game/rifle/gun_behaviour.h"

#include "engine/camera.h"
#include "engine/debug_draw.h"
#include "engine/immediate_gui.h"
#include "engine/engine.h"
#include "game/common/scene_refs.h"
#include "game/progress/pref_keys.h"
#include "game/rifle/movement.h"
#include "game/rifle/scope_picture.h"
#include "game/common/scene_names.h"

namespace game {

using hunt::Ref;
using hunt::SceneObject;

namespace {
// Named in diagnostics as the start step's lookups name them, so a missing one is reported once.
constexpr const char* kGunViewRef = "camera on the object named \"GunView\"";
constexpr const char* kPlayerRef = "Movement on the object tagged \"Player\"";
// Length of the aim ray in world units; with nothing nearer than this, hit stays empty.
constexpr float kAimRange = 1000;
constexpr float kBulletPush = 10;
constexpr float kShellPush = 2;
constexpr float kSpin = 10;
// Seconds a spent shell stays before it is destroyed.
constexpr double kShellLife = 2;
// The scope's picture leaves its top design pixels clear for the HUD's bar, as the bar is tall.
constexpr float kScopeClearTop = 84;
constexpr const char* kScopeBody = "ScopeSide";  // opaque black, for the scope's body beside the picture
}  // namespace

void GunBehaviour::reflect(hunt::TypeBuilder<GunBehaviour>& t) {
  t.field("anim", &GunBehaviour::anim)
      .field("map", &GunBehaviour::map)
      .field("native_width", &GunBehaviour::native_width)
      .field("native_height", &GunBehaviour::native_height)
      .field("crosshairText", &GunBehaviour::crosshairText)
      .field("crosshairR", &GunBehaviour::crosshairR)
      .field("NormalCamera", &GunBehaviour::NormalCamera)
      .field("ZoomText", &GunBehaviour::ZoomText)
      .field("ZoomR", &GunBehaviour::ZoomR)
      .field("Projectile", &GunBehaviour::Projectile)
      .field("fireCounter", &GunBehaviour::fireCounter)
      .field("fireDelay", &GunBehaviour::fireDelay)
      .field("Muzzle", &GunBehaviour::Muzzle)
      .field("BulletSpawn", &GunBehaviour::BulletSpawn)
      .field("MuzzleSpawn", &GunBehaviour::MuzzleSpawn)
      .field("shell", &GunBehaviour::shell)
      .field("ShellSpawn", &GunBehaviour::ShellSpawn)
      .field("audio", &GunBehaviour::audio)
      .field("Zooming", &GunBehaviour::Zooming)
      .field("ZoomIn", &GunBehaviour::ZoomIn)
      .field("ZoomOut", &GunBehaviour::ZoomOut)
      .field("Smooth", &GunBehaviour::Smooth)
      .field("hit", &GunBehaviour::hit)
      .command("ShootFalse", &GunBehaviour::ShootFalse);
}

// ------------------------------------------------------------------------------------------------
// Start-up
// ------------------------------------------------------------------------------------------------

void GunBehaviour::onStart() {
  map = findNamed(*this, hunt::names::kMapObject);
  setActive(*this, map, true);
  // The start step overwrites whatever the scene gave these templates, the fire delay and the
  // animator and audio references.
  Projectile = {"GoodBullet", world().loadTemplate("GoodBullet")};
  Muzzle = {"Muzzle", world().loadTemplate("Muzzle")};
  shell = {"Shell", world().loadTemplate("Shell")};
  // In seconds. At 0.02 s a frame, a held trigger fires again on the sixth frame, when the timer
  // reaches 0.12.
  fireDelay = 0.11f;
  anim = getComponent<hunt::Animator>();
  audio = getComponent<hunt::AudioSource>();
  Zooming = false;
  MuzzleSpawn = findNamed(*this, "MuzzleSpawn");
}

// ------------------------------------------------------------------------------------------------
// Frame steps
// ------------------------------------------------------------------------------------------------

void GunBehaviour::onFrame() {
  // Counts whether or not the trigger is held, so the first press after a pause fires without
  // waiting.
  fireCounter += static_cast<float>(world().time().deltaTime);
  castAimRay();
  // Comes before the Fire3 toggle below, so when both buttons go down in one frame the trigger
  // still goes by the scope state of the previous frame.
  pullTrigger();
  const hunt::Input& input = world().input();
  // Ends the pose that pullTrigger sets; the pose otherwise stays on between repeated shots.
  if (input.getButtonUp("Fire1")) setPose("shoot", false);
  if (input.getButtonDown("Fire3")) Zooming = !Zooming;
  setActive(*this, map, !Zooming);
  // With the normal camera missing or switched off, the field of view, the zoom pose and the gun
  // view camera all stay as they were.
  if (hunt::Camera* camera = normalCamera(); camera && camera->enabled()) zoomView();
  mirrorMovement();
}

void GunBehaviour::castAimRay() {
  // Cleared first, so a frame without a camera, physics or anything in range does not keep the
  // previous frame's hit.
  hit.reset();
  hunt::Camera* camera = normalCamera();
  const hunt::PhysicsWorld* physics = world().system<hunt::PhysicsWorld>();
  if (!camera || !physics) return;
  // The middle of the viewport, whatever the screen's size.
  hunt::Ray ray = camera->viewportPointToRay({0.5f, 0.5f});
  std::optional<hunt::RaycastHit> found = physics->raycast(ray.origin, ray.direction, kAimRange);
  if (!found) return;
  hit = AimHit{found->point, found->collider};
  hunt::debugDrawOf(world()).drawLine(ray.origin, found->point);
}

// The trigger repeats while held; with the scope down it still poses and restarts the timer, so a
// shot right after raising the scope waits out the delay.
void GunBehaviour::pullTrigger() {
  if (!world().input().getButton("Fire1") || !(fireCounter > fireDelay)) return;
  if (Zooming) Shoot();
  // Set to zero, not reduced by the delay, so time saved up during a pause gives one shot and not
  // a burst.
  fireCounter = 0;
  setPose("shoot", true);
}

void GunBehaviour::zoomView() {
  setPose("zoom", Zooming);
  if (hunt::Camera* main = hunt::Camera::main(world())) {
    float target = static_cast<float>(Zooming ? ZoomIn : ZoomOut);
    // The share of the remaining gap covered this frame, so the view eases towards its target. A
    // frame of 0.02 s with Smooth at 10 gives 0.2, which takes a view of 60 to 52 on its way to
    // 20.
    float rate = static_cast<float>(world().time().deltaTime) * static_cast<float>(Smooth);
    main->fieldOfView = hunt::lerp(main->fieldOfView, target, rate);
  } else {
    reportMissing("main camera (a camera on an object tagged \"MainCamera\")");
  }
  // The gun view camera is off while the scope is up and comes back when it is lowered.
  if (hunt::Camera* camera = gunViewCamera())
    camera->setEnabled(!Zooming);
  else
    reportMissing(kGunViewRef);
}

void GunBehaviour::mirrorMovement() {
  const Movement* movement = playerMovement();
  // The walk and aim poses keep their last values while there is no player to copy.
  if (!movement) return reportMissing(kPlayerRef);
  setPose("walk", movement->Walk);
  setPose("aim", movement->aim);
  setPose("aimY", movement->aimY);
}

// ------------------------------------------------------------------------------------------------
// Overlay
// ------------------------------------------------------------------------------------------------

// The overlays keep their shape on any screen (game/rifle/scope_picture.h), so they are placed in
// screen pixels.
void GunBehaviour::onGui() {
  hunt::gui::Gui& g = hunt::gui::of(world());
  g.setDepth(100);
  g.setMatrix(hunt::Mat4::identity());
  hunt::Camera* camera = normalCamera();
  if (!camera || !camera->enabled()) return;
  const hunt::Display& display = hunt::displayOf(world());
  const hunt::Vec2 native{native_width, native_height};
  const hunt::Vec2 screen{static_cast<float>(display.width), static_cast<float>(display.height)};
  // With the scope down only the crosshair is drawn, and the early return leaves the scene view
  // unrestricted by this overlay.
  if (!Zooming) {
    g.drawTexture(keptShape(crosshairR, native, screen), crosshairText);
    return;
  }
  // One layout supplies the picture, the black body around it and the areas where the scene shows,
  // so the three stay in step when the screen's shape changes.
  const ScopeLayout layout = scopeLayout(ZoomR, native, screen, kScopeClearTop);
  g.drawTexture(layout.picture, ZoomText);
  for (const hunt::Rect& body : layout.body()) g.drawTexture(body, kScopeBody);
  hunt::FrameView& view = hunt::frameViewOf(world());
  for (const hunt::Rect& shown : layout.shown()) view.showSceneOnlyIn(world(), shown);
}

// ------------------------------------------------------------------------------------------------
// Shots
// ------------------------------------------------------------------------------------------------

void GunBehaviour::ShootFalse() { setPose("shoot", false); }

void GunBehaviour::Shoot() {
  // The shell goes before the bullet. Both draw a random spin in launch, so swapping them would
  // change which draw each one gets.
  ShellOut();
  // The sound switch silences the shot but does not stop it: bullet and muzzle effect follow
  // either way.
  if (prefkeys::soundOn(world().prefs())) {
    if (hunt::AudioSource* source = audio.get())
      source->play();
    else
      reportMissing("audio (the AudioSource on the rifle's own object)");
  }
  launch(Projectile, BulletSpawn, "BulletSpawn", kBulletPush);
  // By now the bullet is on its way; a missing muzzle template or spawn point costs only the
  // effect.
  if (!Muzzle) return;
  SceneObject* spawn = resolve(*this, MuzzleSpawn);
  if (!spawn) return;
  world().instantiate(*Muzzle.data, spawn->transform().position(), spawn->transform().rotation());
}

void GunBehaviour::ShellOut() {
  // launch also returns a shell that has no Rigidbody, so that one is removed after two seconds as
  // well. A null result means there is nothing to remove.
  if (SceneObject* spent = launch(shell, ShellSpawn, "ShellSpawn", kShellPush)) world().destroy(*spent, kShellLife);
}

// Creates one copy of the template at the spawn object's position and rotation, pushes it along
// that object's forward and gives it a random spin. Returns nullptr when the template, the spawn
// object or the copy is missing.
SceneObject* GunBehaviour::launch(const hunt::TemplateHandle& templ, const Ref<SceneObject>& spawn,
                                  const char* spawnField, float push) {
  // A template that failed to load was already reported by the engine.
  if (!templ) return nullptr;
  SceneObject* at = spawn.get();
  if (!at) {
    reportMissing(spawnField);
    return nullptr;
  }
  SceneObject* made = world().instantiate(*templ.data, at->transform().position(), at->transform().rotation());
  if (!made) return nullptr;
  hunt::Rigidbody* body = made->getComponent<hunt::Rigidbody>();
  if (!body) {
    reportMissing("Rigidbody on template \"" + templ.name + "\"");
    // Returned although it cannot be pushed, so that the caller can still schedule its removal.
    return made;
  }
  body->addForce(at->transform().forward() * push, hunt::ForceMode::Force);
  // The Euler angles of a random rotation, scaled by kSpin, serve as the torque vector, so both
  // axis and strength vary from one launch to the next.
  body->addTorque(world().random().rotation().eulerAngles() * kSpin, hunt::ForceMode::Force);
  return made;
}

void GunBehaviour::setPose(const char* parameter, bool value) {
  if (hunt::Animator* animator = anim.get())
    animator->setBool(parameter, value);
  else
    reportMissing("anim (the Animator on the rifle's own object)");
}

namespace {
// A component found by its object's name or tag stays the answer while it lives on an active object
// that still has that name or tag; only then is the scene searched again.
bool stillThere(const hunt::Component* c) {
  // The order matters: the component must be known to be alive before its object is asked for, and
  // the object before its active state.
  return c && c->alive() && c->object().alive() && c->object().activeInHierarchy();
}
}  // namespace

hunt::Camera* GunBehaviour::gunViewCamera() {
  if (hunt::Camera* kept = gunView_.get(); stillThere(kept) && kept->object().name() == "GunView") return kept;
  SceneObject* holder = world().findByName("GunView");
  // Storing null when the search fails drops the stale camera, so the next call searches again and
  // the caller reports the gap.
  gunView_ = holder ? holder->getComponent<hunt::Camera>() : nullptr;
  return gunView_.get();
}

Movement* GunBehaviour::playerMovement() {
  // The same scheme as gunViewCamera, keyed on the tag: an object that loses the player tag is
  // given up even while it is alive and active.
  if (Movement* kept = player_.get(); stillThere(kept) && kept->object().tag() == hunt::names::kPlayerTag) return kept;
  SceneObject* holder = world().findWithTag(hunt::names::kPlayerTag);
  player_ = holder ? holder->getComponent<Movement>() : nullptr;
  return player_.get();
}

hunt::Camera* GunBehaviour::normalCamera() {
  SceneObject* holder = NormalCamera.get();
  hunt::Camera* camera = holder ? holder->getComponent<hunt::Camera>() : nullptr;
  // Reported here, so callers simply return or skip their step on null.
  if (!camera) reportMissing("NormalCamera (an object with a Camera)");
  return camera;
}

}  // namespace game
