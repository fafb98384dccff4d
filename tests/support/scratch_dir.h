#pragma once
// A folder of its own for each test, below the system's temporary folder and named after the test, so
// tests running side by side never share files; it is emptied when made and gone when the test ends.
//
//   hunt::testing::ScratchDir scratch_{"hunt-runner"};
//   const std::filesystem::path dir_ = scratch_.path();

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hunt::testing {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + testName())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  // A parameterised test's name holds a slash ("Case/0"): one folder, not a folder in a folder that
  // would stay behind.
  static std::string testName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }

  std::filesystem::path path_;
};

}  // namespace hunt::testing
