#include "engine/audio.h"

namespace hunt {

bool FieldCodec<AudioClip>::decode(const DataValue& v, AudioClip& out, const RefResolver&, std::string& error) {
  if (v.isNull()) return out = {}, true;
  const DataValue* name = v.member("name");
  const DataValue* length = v.member("length");
  if (!name || !name->asString() || (length && (!length->asNumber() || *length->asNumber() <= 0))) {
    error = std::string("expected ") + kind();
    return false;
  }
  out = {*name->asString(), length ? static_cast<float>(*length->asNumber()) : 1.0f};
  return true;
}

void AudioSource::play() {
  playing_ = !clip.empty();
  time_ = 0;
  ++plays_;
}

void AudioSource::setTime(float seconds) {
  if (seconds != seconds) return;
  time_ = seconds < 0 ? 0 : (seconds > clip.length ? clip.length : seconds);
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::playOneShot(const AudioClip& c, float) {
  if (!c.empty()) oneShots_.push_back(c);
}

void AudioSource::onStart() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onEngineFrame() {
  if (!playing_) return;
  time_ += static_cast<float>(world().time().deltaTime * pitch);
  if (time_ < clip.length) return;
  if (loop)
    time_ -= clip.length * static_cast<float>(static_cast<int>(time_ / clip.length));
  else
    stop();
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace hunt
