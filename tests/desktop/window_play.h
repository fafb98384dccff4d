#pragma once
// Plays `hunt play` with a script under a virtual X server with Mesa's software OpenGL, and reads what
// it left behind: its output, its screenshots (pixel by pixel, no golden images), the sound it wrote.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace hunt_window_test {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
  int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  static Image load(const fs::path& file) {
    Image i;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &i.width, &i.height, &channels, 4);
    if (!data) return i;
    i.rgba.assign(data, data + static_cast<size_t>(i.width) * i.height * 4);
    stbi_image_free(data);
    return i;
  }
  bool empty() const { return rgba.empty(); }
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels of the rectangle (x, y, w, h) that pass the test.
  int count(int x, int y, int w, int h, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
      for (int i = std::max(0, x); i < std::min(width, x + w); ++i) n += test(at(i, j)) ? 1 : 0;
    return n;
  }
  double meanLuminance(int x, int y, int w, int h) const {
    double sum = 0;
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i, ++n) sum += at(i, j).luminance();
    return n ? sum / n : 0;
  }
};

inline bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

using hunt::testing::readFile;

struct PlayRun {
  int exitCode = -1;
  std::string out, err;
  fs::path dir;
  Image shot(const std::string& name) const { return Image::load(dir / name); }
};

// Sound goes nowhere unless a test listens: a machine without a sound device stays quiet and says nothing.
constexpr const char* kSilentAudio = "SDL_AUDIODRIVER=dummy";

// Runs `hunt play` in a fresh folder; nothing when there is no way to show a window.
inline std::optional<PlayRun> play(const std::string& name, const std::string& script,
                                   const std::string& size = "1280x800", const std::string& extra = "",
                                   const std::string& audio = kSilentAudio) {
  static const bool haveXvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
  if (!haveXvfb) return std::nullopt;
  PlayRun run;
  run.dir = fs::temp_directory_path() / ("hunt-window-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(run.dir);
  fs::create_directories(run.dir);
  std::ofstream(run.dir / "script.hunt") << script;
  // Mesa and the X libraries keep some memory to the end on purpose; our own leaks are the headless
  // tests' business.
  std::string command = "cd '" + run.dir.string() +
                        "' && " + audio + " LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1920x1080x24' '" +
                        HUNT_EXE + "' play --prefs prefs.json --settings settings.json --vsync off " + (size.empty() ? "" : "--size " + size) + " " + extra +
                        " script.hunt >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readFile(run.dir / "out.txt");
  run.err = readFile(run.dir / "err.txt");
  return run;
}

// A run's folder stays for a look at its screenshots when the test failed, or when HUNT_KEEP_SHOTS is
// set; otherwise it goes with the test.
class RunFolderKeeper {
 public:
  explicit RunFolderKeeper(fs::path dir) : dir_(std::move(dir)) {}
  ~RunFolderKeeper() {
    if (::testing::Test::HasFailure() || std::getenv("HUNT_KEEP_SHOTS")) return;
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  RunFolderKeeper(const RunFolderKeeper&) = delete;
  RunFolderKeeper& operator=(const RunFolderKeeper&) = delete;

 private:
  fs::path dir_;
};

#define PLAY_OR_SKIP(var, ...)                                                   \
  std::optional<PlayRun> var##Run = play(__VA_ARGS__);                           \
  if (!var##Run) GTEST_SKIP() << "no xvfb-run here: the window cannot be shown"; \
  const PlayRun& var = *var##Run;                                                \
  const RunFolderKeeper var##Keeper { var.dir }

// The colour a texture's visible pixels mostly have, or the missing-texture placeholder's magenta.
inline Rgb textureColour(const std::string& name) {
  Image t = Image::load(fs::path(HUNT_ASSETS_DIR) / "textures" / (name + ".png"));
  if (t.empty()) return {255, 0, 255};
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      if (t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3] > 200) {
        Rgb p = t.at(x, y);
        r += p.r, g += p.g, b += p.b, ++n;
      }
  return n ? Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)} : Rgb{255, 0, 255};
}

inline std::string scriptFile(const std::string& name) { return readFile(fs::path(HUNT_ASSETS_DIR) / "scripts" / name); }

// Every value printed as "LABEL = VALUE" in the output, in order.
inline std::vector<std::string> printedValues(const std::string& out, const std::string& label) {
  std::vector<std::string> values;
  const std::string head = label + " = ";
  for (size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1))
    values.push_back(out.substr(at + head.size(), out.find('\n', at) - at - head.size()));
  return values;
}

// What a walk-then-turn script printed: `print position #Player` and the muzzle's spot
// (`print position Player/MainCamera/BulletSpawn`, 0.3 m ahead of the eye) before, the player after
// the walk, the muzzle after the turn.
struct WalkAndTurn {
  std::vector<std::array<double, 3>> p;

  static WalkAndTurn of(const std::string& out) {
    static const std::regex position(R"(position (\S+) = \(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\))");
    WalkAndTurn w;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), position); it != std::sregex_iterator(); ++it)
      w.p.push_back({std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return w;
  }
  bool complete() const { return p.size() == 4; }
  double forward() const { return p[2][2] - p[0][2]; }
  double sideways() const { return p[2][0] - p[0][0]; }
  // How far the muzzle's spot swung right (the view turned right), the walk taken out.
  double turnedRight() const { return p[3][0] - (p[1][0] + sideways()); }
};

}  // namespace hunt_window_test
