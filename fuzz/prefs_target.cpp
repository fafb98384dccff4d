// One input as the preference file found at start. Whatever it holds, the store must start, keep
// the game's writes, and never lose the file: a file it did not load is set aside byte for byte,
// a file it did load comes back with the new value after the quit-time save.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs.h"

namespace {

namespace fs = std::filesystem;
using hunt::FilePrefStore;

// One folder for the whole run, removed at its end. (A cleanup registered with atexit from inside the
// folder's own initialiser ran after the path was destroyed, and left every folder behind.)
struct WorkDir {
  fs::path path = fs::temp_directory_path() / ("hunt-fuzz-prefs-" + std::to_string(::getpid()));
  WorkDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& workDir() {
  static const WorkDir dir;
  return dir.path;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void lost(const char* what) {
  std::fprintf(stderr, "preference store fault: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = workDir() / "prefs.json";
  const fs::path aside = workDir() / "prefs.json.corrupt";
  for (const auto& entry : fs::directory_iterator(workDir())) fs::remove_all(entry.path());
  std::string original(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << original;

  int said = 0;
  bool refusedAsTooLarge = false;  // a file near the limit may not have room for the game's writes
  {
    FilePrefStore prefs(file, [&said, &refusedAsTooLarge](std::string_view m) {
      ++said;
      refusedAsTooLarge = refusedAsTooLarge || m.find("MiB a start reads") != std::string_view::npos;
    });
    if (said > 1) lost("more than one diagnostic at start");
    (void)prefs.getString("SoundOn");
    (void)prefs.getInt("L2");
    prefs.setString("level2", "unlocked");
    prefs.setInt("L3", 1);
  }
  if (refusedAsTooLarge) {
    if (readBytes(file) != original) lost("a refused save changed the file");
    return 0;
  }
  if (fs::exists(aside) && readBytes(aside) != original) lost("the set-aside copy differs from the file");
  if (!fs::exists(aside) && said != 0) lost("a diagnostic without a set-aside copy");
  for (const auto& entry : fs::directory_iterator(workDir()))
    if (FilePrefStore::isTempFileName(entry.path().filename().string(), file)) lost("a temp file stayed");
  if (fs::file_size(file) > FilePrefStore::kMaxFileBytes) lost("the saved file is larger than a start reads");

  int saidAgain = 0;
  FilePrefStore reloaded(file, [&saidAgain](std::string_view) { ++saidAgain; });
  if (saidAgain != 0) lost("the store could not read the file it saved");
  if (reloaded.getString("level2") != "unlocked" || reloaded.getInt("L3") != 1) lost("a write was lost");
  return 0;
}
