#pragma once
// The whole of a file, byte for byte; empty when there is no such file.
//
//   EXPECT_EQ(hunt::testing::readFile(dir / "prefs.json"), saved);

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hunt::testing {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace hunt::testing
