#include "desktop/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace hunt::desktop {

VoiceId Mixer::start(std::shared_ptr<const ClipSamples> clip, VoiceParams params, double startSeconds) {
  if (!clip || clip->frames() == 0 || voices_.size() >= kMaxVoices) return 0;
  double position = std::max(0.0, startSeconds) * clip->sampleRate;
  if (params.loop) position = std::fmod(position, static_cast<double>(clip->frames()));
  if (position >= static_cast<double>(clip->frames())) return 0;
  VoiceId id = nextId_++;
  voices_.push_back({id, std::move(clip), params, position, params.gain, params.pan});
  return id;
}

void Mixer::set(VoiceId voice, VoiceParams params) {
  if (Voice* v = find(voice)) v->params = params;
}

void Mixer::stop(VoiceId voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

Mixer::Voice* Mixer::find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

namespace {

// Below the knee a sample passes unchanged; above it, it bends smoothly towards full scale, so a shot
// over the music is loud without the crackle of a hard clip.
float limit(float x) {
  constexpr float kKnee = 0.75f;
  float a = std::abs(x);
  if (a <= kKnee) return x;
  float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
  return std::copysign(bent, x);
}

// How loud each side plays at a pan: the far side keeps a fifth, as a head hears a sound from one side
// with both ears.
float sideGain(float pan, int side) {
  constexpr float kFarSide = 0.8f;
  float p = std::clamp(pan, -1.0f, 1.0f);
  return side == 0 ? (p > 0 ? 1 - kFarSide * p : 1.0f) : (p < 0 ? 1 + kFarSide * p : 1.0f);
}

}  // namespace

void Mixer::render(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  std::erase_if(voices_, [&](Voice& v) { return !mixVoice(v, out, frames); });
  for (size_t i = 0; i < frames * 2; ++i) out[i] = limit(out[i]);
}

bool Mixer::mixVoice(Voice& v, float* out, size_t frames) const {
  // A pitch of zero stands still: it holds its place in silence rather than repeating one sample.
  if (v.params.paused || v.params.pitch <= 0) return true;
  const ClipSamples& clip = *v.clip;
  const long length = clip.frames();
  const int channels = clip.channels;
  const double step = static_cast<double>(clip.sampleRate) / sampleRate_ * v.params.pitch;
  const float gainFrom = v.gainNow;
  const float gainTo = v.params.gain;
  const float panFrom = v.panNow;
  const float panTo = v.params.pan;
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= static_cast<double>(length)) {
      if (!v.params.loop) return false;
      v.position = std::fmod(v.position, static_cast<double>(length));
    }
    long at = static_cast<long>(v.position);
    float t = static_cast<float>(v.position - static_cast<double>(at));
    // The frame after the last is the first again when looping, silence otherwise.
    long next = at + 1 < length ? at + 1 : (v.params.loop ? 0 : -1);
    const float ramp = static_cast<float>(i + 1) / static_cast<float>(frames);
    float gain = gainFrom + (gainTo - gainFrom) * ramp;
    float pan = panFrom + (panTo - panFrom) * ramp;
    for (int side = 0; side < 2; ++side) {
      int c = std::min(side, channels - 1);
      float a = clip.samples[static_cast<size_t>(at * channels + c)];
      float b = next >= 0 ? clip.samples[static_cast<size_t>(next * channels + c)] : 0.0f;
      out[i * 2 + static_cast<size_t>(side)] += (a + (b - a) * t) * gain * sideGain(pan, side);
    }
    v.position += step;
  }
  v.gainNow = gainTo;
  v.panNow = panTo;
  return true;
}

}  // namespace hunt::desktop
