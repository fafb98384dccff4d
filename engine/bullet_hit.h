#pragma once
// Bullets that fly by ray casts and call the hit receivers of what they strike, the hit-receiver base
// with its hit sound, and the impact audio.
//
// A bullet moves along its object's forward direction in every physics step and casts a ray over the
// stretch it covers in that step, its first step included. On a hit it calls onHit on every live
// HitReceiver of the hit collider's object and is destroyed at once, so it never strikes twice. A
// bullet that hits nothing is destroyed after flying for lifeTime seconds.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/core.h"
#include "engine/physics.h"

namespace hunt {

// A mask in data: a whole number from 0 to 4294967295, one bit per layer.
template <>
struct FieldCodec<std::uint32_t> {
  static const char* kind() { return "whole number from 0 to 4294967295"; }
  static bool decode(const DataValue& v, std::uint32_t& out, const RefResolver& r, std::string& error);
  static std::string encode(std::uint32_t v) { return std::to_string(v); }
};

struct BulletHitSound;

class Bullet : public Component {
 public:
  int damage = 10;
  int hitForce = 100;
  float speed = 300;   // world units per second
  float lifeTime = 3;  // seconds of flight before a bullet that hit nothing goes
  LayerMask mask = kAllLayers;

  Vec3 forward() const { return transform().forward(); }
  // Seconds flown so far.
  double flightTime() const { return flown_; }

  // The sound switch is applied from the start: a frame may pass before the first physics step.
  void onCreate() override { gateSound(); }
  void onPhysicsStep() override;
  static void reflect(TypeBuilder<Bullet>& t);

 private:
  void gateSound();
  // Whether the bullet struck something (and is gone).
  bool fly(double dt);
  void strike(const RaycastHit& hit);

  double flown_ = 0;
  const BulletHitSound* soundGate_ = nullptr;  // where the world keeps the sound decision, once found
  Ref<AudioSource> sound_;                     // the object's first audio source, once found
};

// The base of everything a bullet can hit. Not a component type of its own: each receiver type lists
// the base fields through reflectReceiver.
class HitReceiver : public Component {
 public:
  // The object the hit stands for; null in data means the topmost ancestor of this receiver's object.
  Ref<SceneObject> RootObject;
  std::vector<AudioClip> hitSounds;

  // Called by a bullet that struck this receiver's object. The base does nothing more.
  virtual void onHit(const RaycastHit& hit, Bullet& bullet);
  // A short-lived object named "HitSound" at `point`, playing one of hitSounds drawn at random and
  // destroyed when the clip ends, heard from there. Nothing without hit sounds, or while the package's
  // sounds are not allowed.
  void playHitSound(Vec3 point);
  // Up to this distance a hit sounds at full loudness: a rifle shot's hit carries far.
  static constexpr float kHitSoundFullLoudness = 60;

  void onCreate() override;

  template <class T>
    requires std::derived_from<T, HitReceiver>
  static void reflectReceiver(TypeBuilder<T>& t) {
    t.field("RootObject", &HitReceiver::RootObject).field("hitSounds", &HitReceiver::hitSounds);
  }
};

// Plays one impact clip drawn at random on its object's AudioSource when it starts, only while the
// package's sounds are allowed.
class HitAudio : public Component {
 public:
  std::vector<AudioClip> impactClips;

  void onStart() override;
  static void reflect(TypeBuilder<HitAudio>& t);
};

// The camera that follows a bullet in flight. It holds a list of named presets (how it frames the
// shot) and the index of the one in use; -1 picks a preset at random for each shot.
class BulletCamera : public Component {
 public:
  std::vector<std::string> presets;
  int presetIndex = -1;

  // The preset in use, or nullptr with the random choice (an index outside the list counts as that).
  const std::string* currentPreset() const;
  // The first active, enabled bullet camera of the world, or nullptr.
  static BulletCamera* find(const World& world);

  static void reflect(TypeBuilder<BulletCamera>& t);
};

// Whether the package's sounds may play: a bullet's own audio source is switched by it in every
// step, and impact audio asks it when it starts. The game decides (by its sound switch) and hands the
// decision to each world; a world that was handed none plays them.
struct BulletHitSound {
  std::function<bool(World&)> allowed;
};
void setBulletSoundGate(World& world, std::function<bool(World&)> allowed);
bool bulletSoundsAllowed(World& world);

void registerBulletHitComponents(Registry& registry);
// The package keeps no system of its own; bullets use the physics world.
void installBulletHit(World& world);

}  // namespace hunt
