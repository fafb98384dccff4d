#pragma once
// The player's scoped rifle. Every frame it advances the fire timer, casts the aim ray through the
// centre of the player's view, pulls the trigger while "Fire1" is held (a bullet only leaves while the
// scope is up), flips the scope on "Fire3", eases the main camera's field of view towards the scope's
// zoom, hides the minimap and the gun-view camera while the scope is up, and copies the player's
// movement flags into its animator. The GUI pass draws the scope picture or the crosshair.
//
// A shot throws out a shell (removed 2 s later), plays the shot sound when "SoundOn" is "True",
// creates a bullet, whose flight and hits belong to the bullet template, and a muzzle flash, which the
// flash template removes itself.

#include <optional>
#include <string>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/core.h"
#include "engine/physics.h"
#include "game/common/scene_refs.h"

namespace hunt {
class Camera;
}

namespace game {

class Movement;

// Where the aim ray last struck. The collider is held by handle: it may be gone by the next frame.
struct AimHit {
  hunt::Vec3 point;
  hunt::Ref<hunt::Collider> collider;
};

class GunBehaviour : public hunt::Component {
 public:
  hunt::Ref<hunt::Animator> anim;
  SceneRef<hunt::SceneObject> map{"map"};  // the minimap, looked up by name at start

 private:
  float native_width = 1280;
  float native_height = 800;

 public:
  std::string crosshairText;
  hunt::Rect crosshairR;
  // The object whose camera is the player's view; while that camera is disabled, zoom and overlay rest.
  hunt::Ref<hunt::SceneObject> NormalCamera;
  std::string ZoomText;
  hunt::Rect ZoomR;
  hunt::TemplateHandle Projectile;

 private:
  float fireCounter = 0;  // seconds since the last trigger pull

 public:
  float fireDelay = 0;
  hunt::TemplateHandle Muzzle;
  hunt::Ref<hunt::SceneObject> BulletSpawn;
  SceneRef<hunt::SceneObject> MuzzleSpawn{"MuzzleSpawn"};  // looked up by name at start
  hunt::TemplateHandle shell;
  hunt::Ref<hunt::SceneObject> ShellSpawn;
  hunt::Ref<hunt::AudioSource> audio;
  bool Zooming = false;
  int ZoomIn = 20;
  int ZoomOut = 60;
  int Smooth = 3;
  std::optional<AimHit> hit;

 private:
  hunt::Ref<hunt::Camera> gunView_;
  hunt::Ref<Movement> player_;

 public:

  // Lowers the "shoot" pose; for animation events and buttons bound to it.
  void ShootFalse();

  void onStart() override;
  void onFrame() override;
  void onGui() override;
  static void reflect(hunt::TypeBuilder<GunBehaviour>& t);

 private:
  void Shoot();
  void ShellOut();
  void Reload() {}
  void Zoom() {}

  void castAimRay();
  void pullTrigger();
  void zoomView();
  void mirrorMovement();
  void setPose(const char* parameter, bool value);
  // The camera on NormalCamera's object, or nullptr (said once).
  hunt::Camera* normalCamera();
  // The camera on the object named "GunView" and the Movement on the object tagged "Player", kept
  // from frame to frame and looked up again only once they are gone, inactive or renamed/retagged.
  hunt::Camera* gunViewCamera();
  Movement* playerMovement();
  // An instance of `templ` at `spawn`'s placement, pushed along its forward and spun at random.
  hunt::SceneObject* launch(const hunt::TemplateHandle& templ, const hunt::Ref<hunt::SceneObject>& spawn,
                            const char* spawnField, float push);
};

}  // namespace game

// The aim hit is found anew every frame: data may only leave it empty.
template <>
struct hunt::FieldCodec<std::optional<game::AimHit>> {
  static const char* kind() { return "null (the aim ray is cast every frame)"; }
  static bool decode(const DataValue& v, std::optional<game::AimHit>& out, const RefResolver&, std::string& error) {
    if (v.isNull()) return out.reset(), true;
    error = std::string("expected ") + kind();
    return false;
  }
  static std::string encode(const std::optional<game::AimHit>& h) {
    if (!h) return "null";
    const hunt::Collider* c = h->collider.get();
    return formatVec3(h->point) + " on " + codec_detail::pathText(c ? &c->object() : nullptr);
  }
};
