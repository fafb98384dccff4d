#pragma once
// Makes a mixer play what a world's audio sources do. Called once per frame after World::step (and
// between frames), it compares each source with what the mixer plays for it:
//
// - a source's own clip plays while the source is playing: from the start on every play(), looping
//   when the source loops, silent while muted, held in place while the source is disabled or its
//   object inactive, and it stops when the source stops or is destroyed;
// - a source with a spatial blend is heard from where it stands: panned by its direction from the
//   listener (the main camera) and quieter with distance, followed while it moves;
// - every one-shot plays once to its end, following its source's volume, pitch and mute while the
//   source lives; a one-shot whose source is destroyed in the same frame still sounds (a click on a
//   button that loads another scene), and one-shots outlive their source.

#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/audio/clip_bank.h"
#include "desktop/audio/mixer.h"
#include "engine/audio.h"
#include "engine/math.h"

namespace hunt::desktop {

// Where the player hears from: the main camera's position and its right-hand direction.
struct Listener {
  bool present = false;  // no main camera: everything is heard as if at the ear
  Vec3 position;
  Vec3 right{1, 0, 0};
  static Listener of(const World& world);
};

// How loud (0 to 1) and where (-1 left to 1 right) a sound at `where` is heard by `listener`, for a
// source's spatial blend and distances; a blend of 0 gives full loudness in the middle.
struct Placement {
  float gain = 1;
  float pan = 0;
};
Placement placeSound(const Listener& listener, Vec3 where, float spatialBlend, float minDistance, float maxDistance);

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
  // What the mixer plays for the source at the player's `level`, placed as the listener hears it.
  VoiceParams mainParams(const AudioSource& s, float level) const;
  void startOneShots(WorldHost& world, Mixer& mixer, ClipBank& clips);

  float levelOf(const AudioSource& s) const { return s.loop ? musicLevel_ : effectsLevel_; }

  float musicLevel_ = 1, effectsLevel_ = 1;
  const World* world_ = nullptr;
  Listener listener_;
  std::uint64_t lastOneShot_ = 0;
  std::unordered_map<const AudioSource*, Tracked> tracked_;
};

}  // namespace hunt::desktop
