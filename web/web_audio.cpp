/*
 * Nothing sounds until start() builds the mixer and clip bank; after that update() carries the
 * world's sources into the mixer and render() takes samples out.
 */
#include "web/web_audio.h"

#include "engine/core/world.h"
#include "engine/diagnostics.h"

namespace hunt::web {

void WebAudio::start(int sampleRate) {
  // A repeated start keeps the running mixer.
  if (mixer_ || sampleRate <= 0) return;
  mixer_ = std::make_unique<desktop::Mixer>(sampleRate);
  clips_ = std::make_unique<desktop::ClipBank>(folder_, stderrDiagnostics());
}

void WebAudio::update(WorldHost& world) {
  if (!mixer_) return;
  const std::vector<AudioSource*> sources = desktop::WorldSound::sourcesOf(world);
  sound_.loadClips(world, sources, *clips_);
  sound_.sync(world, sources, *mixer_, *clips_);
}

void WebAudio::render(float* out, int frames) {
  if (mixer_) {
    mixer_->render(out, static_cast<size_t>(frames));
    return;
  }
  // Silence before the start: two floats a frame, so 128 frames clear 256.
  std::fill(out, out + 2 * frames, 0.0f);
}

}  // namespace hunt::web
