#pragma once
// Sound in the page: the window's mixer and world-to-mixer sync (desktop/audio) played through Web
// Audio. Browsers let a page make sound only after a touch or a click, so the output starts on the
// first one (page_session.cpp asks for it); until then update() does nothing.

#include <filesystem>
#include <memory>

#include "desktop/audio/clip_bank.h"
#include "desktop/audio/mixer.h"
#include "desktop/audio/world_sound.h"

namespace hunt::web {

class WebAudio {
 public:
  explicit WebAudio(std::filesystem::path soundFolder) : folder_(std::move(soundFolder)) {}
  // The browser's audio runs at `sampleRate`.
  void start(int sampleRate);
  bool started() const { return mixer_ != nullptr; }
  // Plays what the world's audio sources do now; after every step.
  void update(WorldHost& world);
  // The next `frames` stereo frames, interleaved, for the browser's audio callback.
  void render(float* out, int frames);

 private:
  std::filesystem::path folder_;
  std::unique_ptr<desktop::Mixer> mixer_;
  std::unique_ptr<desktop::ClipBank> clips_;
  desktop::WorldSound sound_;
};

}  // namespace hunt::web
