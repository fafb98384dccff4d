#pragma once
// Small WAV files made in memory for the audio tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hunt::desktop::wavtest {

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void putTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct WavFormat {
  int sampleRate = 48000;
  int channels = 1;
  int bits = 16;
  int formatTag = 1;
  std::string chunkBeforeData = "";  // an odd-sized chunk (e.g. "LIST" with 3 bytes) before the data
  long dataSizeExtra = 0;       // a data size that claims more than the file holds
};

// A WAV file of 16-bit samples (written as given, whatever `bits` claims).
inline std::vector<std::uint8_t> makeWav(const std::vector<std::int16_t>& samples, const WavFormat& s = {}) {
  std::vector<std::uint8_t> b;
  putTag(b, "RIFF");
  put32(b, 0);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, static_cast<unsigned>(s.formatTag));
  put16(b, static_cast<unsigned>(s.channels));
  put32(b, static_cast<std::uint32_t>(s.sampleRate));
  put32(b, static_cast<std::uint32_t>(s.sampleRate * s.channels * s.bits / 8));
  put16(b, static_cast<unsigned>(s.channels * s.bits / 8));
  put16(b, static_cast<unsigned>(s.bits));
  if (!s.chunkBeforeData.empty()) {
    putTag(b, "LIST");
    put32(b, static_cast<std::uint32_t>(s.chunkBeforeData.size()));
    b.insert(b.end(), s.chunkBeforeData.begin(), s.chunkBeforeData.end());
    if (s.chunkBeforeData.size() % 2) b.push_back(0);
  }
  putTag(b, "data");
  put32(b, static_cast<std::uint32_t>(static_cast<long>(samples.size() * 2) + s.dataSizeExtra));
  for (std::int16_t v : samples) put16(b, static_cast<std::uint16_t>(v));
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(riff >> (8 * i));
  return b;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace hunt::desktop::wavtest
