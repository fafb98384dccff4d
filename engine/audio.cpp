/*
 * Keeps the playback state of audio sources and logs their one-shots for a sound output. Starting,
 * stopping and seeking set a playing flag and a position, which the frame hook then advances until
 * the clip ends or wraps. One-shots leave that state alone: each joins its source's own list and,
 * only where the world has the log system installed, is also recorded there with a snapshot of the
 * source. A reader fetches new records by the last id it saw.
 */
#include "engine/core/host_access.h"
#include "engine/audio.h"

#include <memory>

namespace hunt {

bool FieldCodec<AudioClip>::decode(const DataValue& v, AudioClip& out, const RefResolver&, std::string& error) {
  if (v.isNull()) return out = {}, true;
  const DataValue* name = v.member("name");
  const DataValue* length = v.member("length");
  // The name must be text. The length may be left out, which gives 1 second, but a length that is
  // present must be a number above 0.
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
  // NaN is the only value unequal to itself; it would pass both clamp comparisons and end up in
  // time_.
  if (seconds != seconds) return;
  time_ = seconds < 0 ? 0 : (seconds > clip.length ? clip.length : seconds);
}

void AudioSource::stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
  if (c.empty()) return;
  oneShots_.push_back(c);
  World* w = object().world();
  if (OneShotStarts* starts = w ? w->system<OneShotStarts>() : nullptr)
    starts->record({0, w->time().frameCount, this, c, volumeScale, volume, pitch, !mute && isActiveAndEnabled(),
                    transform().position(), spatialBlend, minDistance, maxDistance});
}

void AudioSource::onStart() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onEngineFrame() {
  if (!playing_) return;
  time_ += static_cast<float>(world().time().deltaTime * pitch);
  // A loop drops all whole lengths at once, so a long frame keeps its remainder: with a length of
  // 2 and a time of 5, two lengths go and 1 second is left.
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
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance);
}

OneShotStarts& OneShotStarts::install(WorldHost& world) { return systemOrAdd<OneShotStarts>(world); }

void OneShotStarts::record(OneShotStart start) {
  // Keeping this frame's and the previous frame's starts bounds the log and still covers one-shots
  // made between frames (a runner command), which the output reads after the next frame.
  std::erase_if(starts_, [&](const OneShotStart& s) { return s.frame + 1 < start.frame; });
  // The log numbers the starts itself, whatever id the caller passed; as ids begin at 1, after(0)
  // returns everything kept.
  start.id = nextId_++;
  starts_.push_back(std::move(start));
}

std::vector<OneShotStart> OneShotStarts::after(std::uint64_t id) const {
  std::vector<OneShotStart> out;
  for (const OneShotStart& s : starts_)
    if (s.id > id) out.push_back(s);
  return out;
}

}  // namespace hunt
