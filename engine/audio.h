#pragma once
// Audio sources as a state model: what is playing, muted, how loud. Nothing is heard headless; the
// window front end reads the same state to make sound.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/core/world.h"

namespace hunt {

// A named sound with its length; lengths come from data.
struct AudioClip {
  std::string name;
  float length = 1;
  bool empty() const { return name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

template <>
struct FieldCodec<AudioClip> {
  static const char* kind() { return "clip {\"name\": text, \"length\": seconds} or null"; }
  static bool decode(const DataValue& v, AudioClip& out, const RefResolver& r, std::string& error);
  static std::string encode(const AudioClip& c) { return c.name; }
};
template <>
inline constexpr bool kDecodedWhole<AudioClip> = true;

class AudioSource : public EngineComponent {
 public:
  AudioClip clip;
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;
  // 0: heard the same everywhere (music, clicks, the rifle at the ear); 1: heard from where its object
  // stands, panned by direction from the listener and quieter with distance. Between: a blend.
  float spatialBlend = 0;
  // Full loudness up to minDistance, then falling as minDistance / distance; silent beyond maxDistance.
  float minDistance = 5;
  float maxDistance = 400;

  void play();
  void stop();
  void playOneShot(const AudioClip& clip, float volumeScale = 1);
  bool isPlaying() const { return playing_; }
  // Seconds into the clip being played. Setting clamps to [0, clip length]; not a number is ignored.
  float time() const { return time_; }
  void setTime(float seconds);
  // One-shots started so far, for tests and the front end.
  const std::vector<AudioClip>& oneShots() const { return oneShots_; }
  int playCount() const { return plays_; }

  void onStart() override;
  void onEngineFrame() override;
  static void reflect(TypeBuilder<AudioSource>& t);

 private:
  bool playing_ = false;
  float time_ = 0;
  int plays_ = 0;
  std::vector<AudioClip> oneShots_;
};

// One one-shot as it was started: what a sound output needs to play it even when its source is gone
// by the end of the frame (a button click whose command loads another scene).
struct OneShotStart {
  std::uint64_t id = 0;     // counts up from 1 in each world
  long frame = 0;           // the world's frame count at the call
  Ref<AudioSource> source;  // null once the source is destroyed
  AudioClip clip;
  float volumeScale = 1;
  // The source as it was at the call, for when it is gone before the output looks.
  float volume = 1;
  float pitch = 1;
  bool audible = true;      // not muted, enabled, on an active object
  Vec3 position;            // where the source stood
  float spatialBlend = 0;
  float minDistance = 5;
  float maxDistance = 400;
};

// The one-shots of the last two frames, for a sound output that looks after every World::step.
// Headless worlds never install it and record nothing; the host's sound output installs it between
// frames:
//
//   OneShotStarts& starts = OneShotStarts::install(world);
//   for (const OneShotStart& s : starts.after(lastSeen)) { play(s); lastSeen = s.id; }
class OneShotStarts : public EngineSystem {
 public:
  // The world's log, added if it has none; call it between frames, not from a hook.
  static OneShotStarts& install(WorldHost& world);
  void record(OneShotStart start);
  // The kept starts with an id above `id`, oldest first.
  std::vector<OneShotStart> after(std::uint64_t id) const;

 private:
  std::vector<OneShotStart> starts_;
  std::uint64_t nextId_ = 1;
};

}  // namespace hunt
