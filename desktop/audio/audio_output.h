#pragma once
// Sound through the SDL2 audio device: the window loop opens it once, updates it after every frame
// and closes it at quit.
//
//   AudioOutput audio;
//   audio.open(assetsDir, diagnostics);   // no device: said once, the game goes on silent
//   while (running) { world.step(dt); audio.update(world); }
//   audio.close();
//
// Clips are assets/sounds/NAME.wav; SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=PATH writes what would
// be heard to a file of raw 32-bit float stereo frames at sampleRate().

#include <filesystem>
#include <memory>

#include "desktop/audio/clip_bank.h"
#include "desktop/audio/mixer.h"
#include "desktop/audio/world_sound.h"
#include "engine/diagnostics.h"

namespace hunt {
class WorldHost;
}

namespace hunt::desktop {

class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput() { close(); }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device for clips below `assetsDir`/sounds. False, and said on `diagnostics`,
  // when SDL has no audio device; update() then does nothing.
  bool open(const std::filesystem::path& assetsDir, DiagnosticSink diagnostics);
  // Plays what the world's audio sources do now. Call it after every World::step.
  void update(WorldHost& world);
  // The player's music and effects levels, 0 to 1 (master already multiplied in).
  void setLevels(float music, float effects) { sound_.setLevels(music, effects); }
  // Stops the sound and releases the device; open() may follow again.
  void close();

  int sampleRate() const { return mixer_ ? mixer_->sampleRate() : 0; }

 private:
  static void callback(void* self, unsigned char* stream, int bytes);

  std::uint32_t device_ = 0;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<ClipBank> clips_;
  WorldSound sound_;
};

}  // namespace hunt::desktop
