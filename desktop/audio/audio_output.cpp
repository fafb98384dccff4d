#include "desktop/audio/audio_output.h"

#include <SDL.h>

#include <string>

namespace hunt::desktop {

namespace {

constexpr int kSampleRate = 48000;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough for a shot to feel immediate

}  // namespace

bool AudioOutput::open(const std::filesystem::path& assetsDir, DiagnosticSink diagnostics) {
  close();
  if (!diagnostics) diagnostics = stderrDiagnostics();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    diagnostics(std::string("no sound: SDL audio does not start: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to whatever the device takes, so the mixer always writes 48 kHz float stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    diagnostics(std::string("no sound: no audio device opens: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixer_ = std::make_unique<Mixer>(have.freq);
  clips_ = std::make_unique<ClipBank>(assetsDir / "sounds", std::move(diagnostics));
  sound_ = WorldSound();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::update(WorldHost& world) {
  if (!device_) return;
  // Files are read outside the lock: the audio thread must never wait for a disk.
  const std::vector<AudioSource*> sources = WorldSound::sourcesOf(world);
  sound_.loadClips(world, sources, *clips_);
  SDL_LockAudioDevice(device_);
  sound_.sync(world, sources, *mixer_, *clips_);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
  mixer_.reset();
  clips_.reset();
  sound_ = WorldSound();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* output = static_cast<AudioOutput*>(self);
  output->mixer_->render(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace hunt::desktop
