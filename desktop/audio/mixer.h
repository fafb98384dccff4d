#pragma once
// The mixer: voices that play decoded clips into interleaved stereo float frames. It knows nothing of
// the world or of the audio device; the caller keeps it from being used by two threads at once (the
// audio output locks the device around every change).
//
//   Mixer mixer(48000);
//   VoiceId music = mixer.start(clip, {.gain = 0.8f, .loop = true});
//   mixer.set(music, {.gain = 0.0f, .loop = true});   // muted, keeps its place
//   mixer.render(out, frames);                        // out holds 2 * frames floats

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/audio/clip_bank.h"

namespace hunt::desktop {

using VoiceId = std::uint64_t;  // 0 is no voice

struct VoiceParams {
  float gain = 1;
  float pitch = 1;     // playback speed; 2 plays an octave up in half the time
  bool loop = false;
  bool paused = false;  // keeps its place and makes no sound
  float pan = 0;        // -1 all left, 0 both sides alike, 1 all right
};

class Mixer {
 public:
  static constexpr size_t kMaxVoices = 64;

  explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

  // Starts a clip `startSeconds` into it. 0 (nothing started) for a null clip or with every voice busy.
  VoiceId start(std::shared_ptr<const ClipSamples> clip, VoiceParams params, double startSeconds = 0);
  void set(VoiceId voice, VoiceParams params);
  void stop(VoiceId voice);
  void stopAll() { voices_.clear(); }
  // False once the voice ended, was stopped, or never was.
  bool playing(VoiceId voice) const { return find(voice) != nullptr; }
  size_t voiceCount() const { return voices_.size(); }
  int sampleRate() const { return sampleRate_; }

  // Mixes the next `frames` stereo frames into `out` (overwritten); loud sums are bent smoothly to stay
  // within [-1, 1].
  void render(float* out, size_t frames);

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const ClipSamples> clip;
    VoiceParams params;
    double position;   // in clip frames
    float gainNow;     // ramps towards params.gain over a buffer, so changes do not click
    float panNow;      // likewise towards params.pan
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  // Adds the voice into `out`; false when it reached its end.
  bool mixVoice(Voice& v, float* out, size_t frames) const;

  int sampleRate_;
  VoiceId nextId_ = 1;
  std::vector<Voice> voices_;
};

}  // namespace hunt::desktop
