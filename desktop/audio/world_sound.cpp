#include "desktop/audio/world_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/core/scene_object.h"

namespace hunt::desktop {

namespace {

void collectSources(const SceneObject& object, std::vector<AudioSource*>& out) {
  for (AudioSource* s : object.getComponents<AudioSource>()) out.push_back(s);
  for (const SceneObject* child : object.children())
    if (child->alive()) collectSources(*child, out);
}

// Where a clip starts: the engine has already moved a clip played in this frame on by the frame's time,
// but the player has heard none of it yet, and the first few milliseconds of a shot are its crack.
double startOffset(const AudioSource& s) {
  return std::max(0.0, static_cast<double>(s.time()) - s.world().time().deltaTime * s.pitch);
}

}  // namespace

Listener Listener::of(const World& world) {
  Listener l;
  if (const Camera* camera = Camera::main(world)) {
    l.present = true;
    l.position = camera->transform().position();
    l.right = camera->transform().right();
  }
  return l;
}

Placement placeSound(const Listener& listener, Vec3 where, float spatialBlend, float minDistance, float maxDistance) {
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (!listener.present || blend <= 0) return {};
  Vec3 to = where - listener.position;
  const float d = to.length();
  const float near = std::max(minDistance, 1e-3f);
  float loudness = d <= near ? 1.0f : near / d;
  // The last fifth of the reach fades to nothing, so a sound does not stop dead at the edge.
  const float fadeFrom = maxDistance * 0.8f;
  if (d >= maxDistance) loudness = 0;
  else if (d > fadeFrom) loudness *= (maxDistance - d) / (maxDistance - fadeFrom);
  const float side = d > 1e-3f ? std::clamp(dot(to, listener.right) / d, -1.0f, 1.0f) : 0.0f;
  return {(1 - blend) + blend * loudness, blend * side};
}

VoiceParams WorldSound::mainParams(const AudioSource& s, float level) const {
  Placement p = placeSound(listener_, s.transform().position(), s.spatialBlend, s.minDistance, s.maxDistance);
  return {s.mute ? 0.0f : std::max(0.0f, s.volume) * level * p.gain, s.pitch, s.loop, !s.isActiveAndEnabled(), p.pan};
}

void WorldSound::sync(WorldHost& world, const std::vector<AudioSource*>& sources, Mixer& mixer, ClipBank& clips) {
  // A world met for the first time has no one-shot log yet (a new world may even reuse an old one's
  // address), so the missing log is what tells a new world apart.
  if (world_ != &world || !world.system<OneShotStarts>()) forget(world, mixer);
  dropGoneSources(mixer);
  listener_ = Listener::of(world);
  for (AudioSource* source : sources) syncSource(*source, mixer, clips);
  startOneShots(world, mixer, clips);
}

void WorldSound::loadClips(WorldHost& world, const std::vector<AudioSource*>& sources, ClipBank& clips) const {
  for (AudioSource* source : sources)
    if (source->isPlaying()) clips.get(source->clip.name);
  if (const OneShotStarts* starts = world.system<OneShotStarts>())
    for (const OneShotStart& s : starts->after(world_ == &world ? lastOneShot_ : 0)) clips.get(s.clip.name);
}

std::vector<AudioSource*> WorldSound::sourcesOf(const World& world) {
  std::vector<AudioSource*> sources;
  for (const SceneObject* root : world.roots()) collectSources(*root, sources);
  return sources;
}

void WorldSound::forget(WorldHost& world, Mixer& mixer) {
  mixer.stopAll();
  tracked_.clear();
  world_ = &world;
  OneShotStarts::install(world);
  lastOneShot_ = 0;
}

void WorldSound::dropGoneSources(Mixer& mixer) {
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    if (it->second.source.get()) {
      ++it;
      continue;
    }
    mixer.stop(it->second.main);  // its one-shots play on to their end
    it = tracked_.erase(it);
  }
}

void WorldSound::syncSource(AudioSource& source, Mixer& mixer, ClipBank& clips) {
  auto [it, fresh] = tracked_.try_emplace(&source);
  Tracked& t = it->second;
  if (fresh) t.source = &source;
  // A source first seen playing (music already running) joins at its place in the clip; a known one
  // starts over when it was played again or given another clip.
  if (source.isPlaying() && (fresh || source.playCount() != t.plays || source.clip.name != t.clip)) {
    mixer.stop(t.main);  // none yet for a fresh one (voice 0 is no voice)
    t.clip = source.clip.name;
    t.main = mixer.start(clips.get(source.clip.name), mainParams(source, levelOf(source)), startOffset(source));
  } else if (!source.isPlaying() && t.main) {
    mixer.stop(t.main);
    t.main = 0;
  }
  t.plays = source.playCount();
  mixer.set(t.main, mainParams(source, levelOf(source)));

  std::erase_if(t.oneShots, [&](const OneShotVoice& o) { return !mixer.playing(o.voice); });
  if (!source.isActiveAndEnabled()) {
    // A disabled source falls silent, its one-shots with it.
    for (const OneShotVoice& o : t.oneShots) mixer.stop(o.voice);
    t.oneShots.clear();
  }
  VoiceParams shot = mainParams(source, effectsLevel_);
  shot.loop = false;
  for (const OneShotVoice& o : t.oneShots) {
    VoiceParams p = shot;
    p.gain *= o.volumeScale;
    mixer.set(o.voice, p);
  }
}

void WorldSound::startOneShots(WorldHost& world, Mixer& mixer, ClipBank& clips) {
  for (const OneShotStart& s : OneShotStarts::install(world).after(lastOneShot_)) {
    lastOneShot_ = s.id;
    AudioSource* source = s.source.get();
    bool audible = source ? !source->mute && source->isActiveAndEnabled() : s.audible;
    if (!audible) continue;
    float volume = source ? source->volume : s.volume;
    float pitch = source ? source->pitch : s.pitch;
    Placement at = placeSound(listener_, source ? source->transform().position() : s.position, s.spatialBlend,
                              s.minDistance, s.maxDistance);
    VoiceId voice = mixer.start(clips.get(s.clip.name), {std::max(0.0f, volume) * s.volumeScale * effectsLevel_ * at.gain,
                                                         pitch, false, false, at.pan});
    auto tracked = tracked_.find(source);
    if (voice && tracked != tracked_.end()) tracked->second.oneShots.push_back({voice, s.volumeScale});
  }
}

}  // namespace hunt::desktop
