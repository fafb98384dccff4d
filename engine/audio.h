#pragma once
// Audio sources as a state model: what is playing, muted, how loud. Nothing is heard headless; the
// window front end reads the same state to make sound.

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

class AudioSource : public EngineComponent {
 public:
  AudioClip clip;
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;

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

}  // namespace hunt
