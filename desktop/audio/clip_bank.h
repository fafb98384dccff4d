#pragma once
// Sound clips as the mixer plays them: WAV files below the assets' sounds folder, decoded once into
// float samples. A clip named "RifleShot" is the file sounds/RifleShot.wav. A file that is missing or
// that we cannot read is said once, naming the file, and the clip then plays as silence.
//
//   ClipBank bank(assetsDir / "sounds", diagnostics);
//   if (std::shared_ptr<const ClipSamples> shot = bank.get("RifleShot")) mixer.start(shot, {});

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostics.h"

namespace hunt::desktop {

struct ClipSamples {
  int sampleRate = 0;
  int channels = 0;            // 1 or 2
  std::vector<float> samples;  // interleaved, in [-1, 1]
  long frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
  double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

// Decodes a RIFF WAV file of 16-bit PCM, mono or stereo. On failure returns nothing and says why in
// `error` ("no RIFF/WAVE header", "8-bit samples; only 16-bit PCM is read", ...).
std::optional<ClipSamples> decodeWav(std::span<const std::uint8_t> bytes, std::string& error);

class ClipBank {
 public:
  ClipBank(std::filesystem::path folder, DiagnosticSink diagnostics);

  // The clip of that name, loaded on first use; nullptr (said once) when its file is missing or broken.
  std::shared_ptr<const ClipSamples> get(std::string_view name);

 private:
  std::shared_ptr<const ClipSamples> load(const std::string& name);

  std::filesystem::path folder_;
  DiagnosticSink diagnostics_;
  std::map<std::string, std::shared_ptr<const ClipSamples>, std::less<>> clips_;  // null: unusable
};

}  // namespace hunt::desktop
