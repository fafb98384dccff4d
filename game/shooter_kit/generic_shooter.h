#pragma once
// The shooter kit's weapon. It aims (between a hip and an aim position, zooming the main and the weapon
// camera), fires (muzzle particles, the shot sound at a varied pitch, the shot clip, one cartridge, a
// casing a little later, and the message "fire" to the ray-cast firer), reloads from its reserve with
// an animated reload that resumes where it was interrupted, clicks when both magazine and reserve are
// empty, and has a retracted pose in which it cannot fire. The firing rate is the shot clip's: no shot
// starts while any clip of the weapon's Animation plays.
//
// It cannot fire while the player runs, and the player cannot run while it aims.

#include <string>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/core.h"

namespace hunt {
class Animation;
}

namespace game {

class playercontroller;
class raycastfire;
class weaponSway;

class genericShooter : public hunt::Component {
 public:
  hunt::Vec3 normalposition;
  hunt::Vec3 aimposition;
  hunt::Vec3 retractPos;
  float speed = 1;
  float normalFOV = 65;
  float aimFOV = 45;
  float weaponnormalFOV = 32;
  float weaponaimFOV = 20;
  hunt::Ref<hunt::Camera> weaponcamera;
  hunt::Ref<hunt::SceneObject> player;
  hunt::Ref<hunt::SceneObject> weaponRoot;
  bool twohanded = false;
  hunt::Ref<hunt::AudioSource> myAudioSource;
  hunt::Ref<hunt::AudioSource> fireAudioSource;
  hunt::AudioClip readySound, reloadSound, fireSound, emptySound;
  std::string readyAnim = "ready", reloadAnim = "reload", fireAnim = "fire";
  float fireAnimSpeed = 1.1f;
  int ammoToReload = 20;
  int currentammo = 20;
  int ammo = 200;
  int projectilecount = 1;
  float damage = 50;
  float range = 100;
  float force = 500;
  float spreadNormal = 0.08f;
  float spreadAim = 0.02f;
  float inaccuracy = 0.02f;
  hunt::Ref<hunt::SceneObject> muzzle;
  hunt::Ref<hunt::SceneObject> rayfirer;
  std::string shell;  // template name of the ejected casing
  hunt::Ref<hunt::SceneObject> shellPos;
  float shellejectdelay = 0;
  hunt::Ref<hunt::SceneObject> clipShell;

  void doRetract() { retract = true; }
  void doNormal();
  // The ready sequence.
  void onstart();

  bool reloading() const { return isreloading; }

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<genericShooter>& t);

 private:
  void zoomCameras();
  void aimStep();
  void ammunitionStep();
  void fire();
  void reload();
  void emitMuzzle();
  hunt::Routine ejectshell();
  hunt::Routine deactivateShell(double wait);
  hunt::Routine setreload(double wait);

  hunt::Animation* animation();
  playercontroller* controller();
  raycastfire* firer();

  float nextField = 65;
  float weaponnextfield = 32;
  bool canaim = true;
  bool canfire = true;
  bool canreload = true;
  bool isreloading = false;
  bool retract = false;
  float frame = 0;
  float audioTime = 0;
};

}  // namespace game
