#pragma once
// Makes a mixer play what a world's audio sources do. Called once per frame after World::step (and
// between frames), it compares each source with what the mixer plays for it:
//
// - a source's own clip plays while the source is playing: from the start on every play(), looping
//   when the source loops, silent while muted, held in place while the source is disabled or its
//   object inactive, and it stops when the source stops or is destroyed;
// - every one-shot plays once to its end, following its source's volume, pitch and mute while the
//   source lives; a one-shot whose source is destroyed in the same frame still sounds (a click on a
//   button that loads another scene), and one-shots outlive their source.

#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/audio/clip_bank.h"
#include "desktop/audio/mixer.h"
#include "engine/audio.h"

namespace hunt::desktop {

class WorldSound {
 public:
  // The world's audio sources on live objects, in scene order: what loadClips and sync walk. A frame
  // collects them once for both.
  static std::vector<AudioSource*> sourcesOf(const World& world);
  // Loads the clips that sync() is about to need, so that the slow part (reading and decoding a file)
  // can run while the audio thread goes on mixing.
  void loadClips(WorldHost& world, const std::vector<AudioSource*>& sources, ClipBank& clips) const;
  // Brings `mixer` up to date with `world`; the first call on a world stops what another world left.
  void sync(WorldHost& world, const std::vector<AudioSource*>& sources, Mixer& mixer, ClipBank& clips);
  void sync(WorldHost& world, Mixer& mixer, ClipBank& clips) { sync(world, sourcesOf(world), mixer, clips); }
  // The player's levels, 0 to 1: music is what loops (the menus' and the hunt's music), effects the
  // rest. They scale the sources' own volumes.
  void setLevels(float music, float effects) {
    musicLevel_ = music;
    effectsLevel_ = effects;
  }

 private:
  struct OneShotVoice {
    VoiceId voice;
    float volumeScale;
  };
  struct Tracked {
    Ref<AudioSource> source;
    VoiceId main = 0;
    int plays = 0;
    std::string clip;  // name of the clip the main voice plays
    std::vector<OneShotVoice> oneShots;
  };

  void forget(WorldHost& world, Mixer& mixer);
  void dropGoneSources(Mixer& mixer);
  void syncSource(AudioSource& source, Mixer& mixer, ClipBank& clips);
  void startOneShots(WorldHost& world, Mixer& mixer, ClipBank& clips);

  float levelOf(const AudioSource& s) const { return s.loop ? musicLevel_ : effectsLevel_; }

  float musicLevel_ = 1, effectsLevel_ = 1;
  const World* world_ = nullptr;
  std::uint64_t lastOneShot_ = 0;
  std::unordered_map<const AudioSource*, Tracked> tracked_;
};

}  // namespace hunt::desktop
