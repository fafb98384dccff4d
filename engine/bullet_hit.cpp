#include "engine/bullet_hit.h"

#include <cmath>

namespace hunt {

bool FieldCodec<std::uint32_t>::decode(const DataValue& v, std::uint32_t& out, const RefResolver&,
                                       std::string& error) {
  double d = 0;
  if (!codec_detail::readNumber(v, d, error)) return false;
  if (d != std::floor(d) || d < 0 || d > 4294967295.0) {
    error = std::string("expected a ") + kind() + ", found " + formatNumber(d);
    return false;
  }
  out = static_cast<std::uint32_t>(d);
  return true;
}

void setBulletSoundGate(World& world, std::function<bool(World&)> allowed) {
  world.runState().get<BulletHitSound>().allowed = std::move(allowed);
}

namespace {
bool allowedBy(const BulletHitSound* sound, World& world) {
  return !sound || !sound->allowed || sound->allowed(world);
}
}  // namespace

bool bulletSoundsAllowed(World& world) { return allowedBy(world.runState().find<BulletHitSound>(), world); }

// ================================================================================================
// Bullet
// ================================================================================================

void Bullet::onPhysicsStep() {
  gateSound();
  if (fly(world().time().deltaTime)) return;
  flown_ += world().time().deltaTime;
  // The tolerance keeps summed 0.02 s steps from missing the last step by rounding.
  if (flown_ + 1e-9 >= lifeTime) world().destroyNow(object());
}

// The decision is asked for in every step (the switch may change at any time), but where it lives is
// looked up only until it is found: the run state keeps an entry for the world's life.
void Bullet::gateSound() {
  // The object's first audio source stays its first while it lives: components are only added after.
  AudioSource* source = sound_.get();
  if (!source) {
    source = getComponent<AudioSource>();
    sound_ = source;
  }
  if (!source) return;
  if (!soundGate_) soundGate_ = world().runState().find<BulletHitSound>();
  source->setEnabled(allowedBy(soundGate_, world()));
}

bool Bullet::fly(double dt) {
  Vec3 from = transform().position();
  Vec3 path = forward() * (speed * static_cast<float>(dt));
  transform().setPosition(from + path);
  PhysicsWorld* physics = world().system<PhysicsWorld>();
  if (!physics) {
    world().diagnoseOnce("bullet: no physics world", "Bullet on " + object().path() +
                                                         ": this world has no physics; bullets hit nothing");
    return false;
  }
  std::optional<RaycastHit> hit = physics->raycast(from, path, path.length(), mask);
  if (!hit) return false;
  strike(*hit);
  return true;
}

void Bullet::strike(const RaycastHit& hit) {
  SceneObject* target = hit.object ? hit.object : (hit.collider ? &hit.collider->object() : nullptr);
  if (target) {
    // A receiver may destroy its own object or others on it (a kill), so each is checked before its call.
    for (HitReceiver* receiver : target->getComponents<HitReceiver>())
      if (receiver->alive()) receiver->onHit(hit, *this);
  }
  world().destroyNow(object());
}

void Bullet::reflect(TypeBuilder<Bullet>& t) {
  t.field("damage", &Bullet::damage)
      .field("hitForce", &Bullet::hitForce)
      .field("speed", &Bullet::speed)
      .field("lifeTime", &Bullet::lifeTime)
      .field("mask", &Bullet::mask);
}

// ================================================================================================
// Hit receivers
// ================================================================================================

void HitReceiver::onCreate() {
  if (!RootObject) RootObject = &object().root();
}

void HitReceiver::onHit(const RaycastHit&, Bullet&) {}

void HitReceiver::playHitSound(Vec3 point) {
  // The hit is the package's sound like the bullet's whiz and the impact: the same switch holds it.
  if (hitSounds.empty() || !bulletSoundsAllowed(world())) return;
  const AudioClip& clip = hitSounds[world().random().range(0, static_cast<int>(hitSounds.size()))];
  SceneObject& sound = world().createObject("HitSound");
  sound.transform().setPosition(point);
  AudioSource& source = sound.addComponent<AudioSource>();
  source.playOnAwake = false;
  source.clip = clip;
  // Heard from where the bullet struck: a far hit is faint and on its side.
  source.spatialBlend = 1;
  source.minDistance = kHitSoundFullLoudness;
  source.play();
  world().destroy(sound, clip.length > 0 ? clip.length : 1.0);
}

// ================================================================================================
// Hit audio
// ================================================================================================

void HitAudio::onStart() {
  if (impactClips.empty() || !bulletSoundsAllowed(world())) return;
  AudioSource* source = getComponent<AudioSource>();
  if (!source) {
    reportMissing("AudioSource on the same object");
    return;
  }
  source->playOneShot(impactClips[world().random().range(0, static_cast<int>(impactClips.size()))]);
}

void HitAudio::reflect(TypeBuilder<HitAudio>& t) { t.field("impactClips", &HitAudio::impactClips); }

// ================================================================================================
// Bullet camera
// ================================================================================================

const std::string* BulletCamera::currentPreset() const {
  if (presetIndex < 0 || presetIndex >= static_cast<int>(presets.size())) return nullptr;
  return &presets[static_cast<size_t>(presetIndex)];
}

BulletCamera* BulletCamera::find(const World& world) {
  BulletCamera* found = world.findComponent<BulletCamera>();
  return found && found->enabled() ? found : nullptr;
}

void BulletCamera::reflect(TypeBuilder<BulletCamera>& t) {
  t.field("presets", &BulletCamera::presets).field("presetIndex", &BulletCamera::presetIndex);
}

// ================================================================================================
// Registration
// ================================================================================================

void registerBulletHitComponents(Registry& registry) {
  registry.add<Bullet>("Bullet");
  registry.add<HitAudio>("HitAudio");
  registry.add<BulletCamera>("BulletCamera");
}

void installBulletHit(World&) {}

}  // namespace hunt
