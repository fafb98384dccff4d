/*
 * Turns a clip name into float samples and remembers the outcome. A lookup tries the cache first;
 * a miss reads the whole file and hands its bytes to the WAV decoder, which walks the chunks until
 * it meets the sample data. A failure comes back from the decoder as text, is reported by the
 * loader and ends up in the cache as null. The cache changes without a lock, so lookups belong on
 * one thread.
 */
#include "desktop/audio/clip_bank.h"

#include "engine/core/assets.h"
#include "engine/diagnostics.h"

#include <fstream>
#include <iterator>

namespace hunt::desktop {

namespace {

// Little-endian whatever the host: 44 AC 00 00 gives 44100. The top byte is widened before its
// shift because 0x80 or more would not fit an int. The caller makes sure that four bytes exist at
// `at`.
std::uint32_t le32(std::span<const std::uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
bool tagIs(std::span<const std::uint8_t> b, size_t at, const char* tag) {
  for (int i = 0; i < 4; ++i)
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  return true;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

// Returns the reason for a refusal and nothing on success, the reverse of decodeWav. `f` is filled
// before the checks, so use it only when no reason comes back.
std::optional<std::string> checkFormat(std::span<const std::uint8_t> chunk, Format& f) {
  if (chunk.size() < 16) return "its fmt chunk is too short";
  std::uint16_t tag = le16(chunk, 0);
  // WAVE_FORMAT_EXTENSIBLE carries the real tag in its sub-format.
  if (tag == 0xFFFE && chunk.size() >= 26) tag = le16(chunk, 24);
  f.channels = le16(chunk, 2);
  // A rate beyond the int range turns negative here and is refused by the lower bound below.
  f.sampleRate = static_cast<int>(le32(chunk, 4));
  f.bits = le16(chunk, 14);
  if (tag != 1) return "format tag " + std::to_string(tag) + "; only 16-bit PCM is read";
  if (f.bits != 16) return std::to_string(f.bits) + "-bit samples; only 16-bit PCM is read";
  if (f.channels != 1 && f.channels != 2) return std::to_string(f.channels) + " channels; only mono or stereo is read";
  if (f.sampleRate < 1000 || f.sampleRate > 384000) return "sample rate " + std::to_string(f.sampleRate) + " Hz";
  return std::nullopt;
}

}  // namespace

std::optional<ClipSamples> decodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
    error = "no RIFF/WAVE header";
    return std::nullopt;
  }
  std::optional<Format> format;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = le32(bytes, at + 4);
    size_t body = at + 8;
    // Compared with the bytes left, which the loop condition keeps from going below zero; adding
    // `size` to `body` instead could wrap where size_t has 32 bits.
    if (size > bytes.size() - body) {
      error = "a chunk runs past the end of the file (cut short?)";
      return std::nullopt;
    }
    std::span<const std::uint8_t> chunk = bytes.subspan(body, size);
    if (tagIs(bytes, at, "fmt ")) {
      Format f;
      if (std::optional<std::string> problem = checkFormat(chunk, f)) {
        error = *problem;
        return std::nullopt;
      }
      format = f;
    } else if (tagIs(bytes, at, "data")) {
      if (!format) {
        error = "the data chunk comes before the fmt chunk";
        return std::nullopt;
      }
      ClipSamples clip{format->sampleRate, format->channels, {}};
      // Rounds down to whole frames: 10 bytes of stereo are 5 samples, so 2 frames and 4 samples
      // are kept.
      size_t count = size / 2 / static_cast<size_t>(format->channels) * static_cast<size_t>(format->channels);
      clip.samples.resize(count);
      for (size_t i = 0; i < count; ++i)
        clip.samples[i] = static_cast<float>(static_cast<std::int16_t>(le16(chunk, i * 2))) / 32768.0f;
      return clip;
    }
    // Reached by fmt and by chunks of other kinds, which are skipped. With a body at 20 and a size
    // of 5, the next header is at 26.
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  error = format ? "no data chunk" : "no fmt chunk";
  return std::nullopt;
}

ClipBank::ClipBank(std::filesystem::path folder, DiagnosticSink diagnostics)
    : folder_(std::move(folder)), diagnostics_(diagnostics ? std::move(diagnostics) : stderrDiagnostics()) {}

std::shared_ptr<const ClipSamples> ClipBank::get(std::string_view name) {
  auto found = clips_.find(name);
  if (found != clips_.end()) return found->second;
  std::string key(name);
  std::shared_ptr<const ClipSamples> clip = load(key);
  // A null is stored too, so a broken file is neither read nor reported again by this bank.
  clips_.emplace(std::move(key), clip);
  return clip;
}

std::shared_ptr<const ClipSamples> ClipBank::load(const std::string& name) {
  // A clip name is a file name, never a path: "../x" or "a/b" must not reach outside the folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) {
    diagnostics_("sound clip \"" + name + "\" is not a plain file name; it plays as silence");
    return nullptr;
  }
  std::filesystem::path file = folder_ / (name + ".wav");
  // Read as the data files are (a regular file of at most 16 MiB): a pipe or /dev/zero here would hang
  // the window or fill its memory.
  std::string problem;
  std::optional<std::string> text = readDataFile(file, problem);
  if (!text) {
    diagnostics_("sound file " + file.string() + " " + (problem == "does not exist" ? "is missing" : problem) +
                 "; clip \"" + shownValue(name) + "\" plays as silence");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(text->begin(), text->end());
  std::string error;
  std::optional<ClipSamples> clip = decodeWav(bytes, error);
  if (!clip) {
    diagnostics_("sound file " + file.string() + " cannot be played: " + error + "; clip \"" + name +
                 "\" plays as silence");
    return nullptr;
  }
  return std::make_shared<const ClipSamples>(std::move(*clip));
}

}  // namespace hunt::desktop
