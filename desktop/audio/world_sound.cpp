#include "desktop/audio/world_sound.h"

#include <algorithm>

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

VoiceParams mainParams(const AudioSource& s, float level) {
  return {s.mute ? 0.0f : std::max(0.0f, s.volume) * level, s.pitch, s.loop, !s.isActiveAndEnabled()};
}

}  // namespace

void WorldSound::sync(WorldHost& world, const std::vector<AudioSource*>& sources, Mixer& mixer, ClipBank& clips) {
  // A world met for the first time has no one-shot log yet (a new world may even reuse an old one's
  // address), so the missing log is what tells a new world apart.
  if (world_ != &world || !world.system<OneShotStarts>()) forget(world, mixer);
  dropGoneSources(mixer);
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
    VoiceId voice = mixer.start(clips.get(s.clip.name), {std::max(0.0f, volume) * s.volumeScale * effectsLevel_, pitch, false, false});
    auto tracked = tracked_.find(source);
    if (voice && tracked != tracked_.end()) tracked->second.oneShots.push_back({voice, s.volumeScale});
  }
}

}  // namespace hunt::desktop
