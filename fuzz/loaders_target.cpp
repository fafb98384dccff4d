// One input read as each kind of data file the game loads (a build file, a scene, an object
// template); whatever loads runs in a world for a few frames. The shipped assets are the seeds, so
// the fuzzer starts from real scenes and mutates their fields, nesting and numbers.

#include <string>

#include "fuzz/fuzz_support.h"

namespace {

using namespace hunt;
using namespace hunt::fuzz;

constexpr int kFrames = 5;

void asBuild(const std::string& text) {
  std::string error;
  auto build = parseBuildSettings({text, "fuzz.build.json"}, error);
  if (!build) return;
  FuzzWorld w(std::make_shared<DirectoryAssets>(HUNT_ASSETS_DIR), std::move(*build));
  if (w.world->loadSceneNow(0)) w.frames(kFrames);
}

void asScene(const std::string& text) {
  auto assets = std::make_shared<FuzzAssets>();
  assets->scenes["Fuzz"] = text;
  FuzzWorld w(assets, oneSceneBuild("Fuzz"));
  if (w.world->loadSceneNow(0)) w.frames(kFrames);
}

void asTemplate(const std::string& text) {
  auto assets = std::make_shared<FuzzAssets>();
  assets->scenes["Empty"] = R"({"objects": [{"name": "Ground"}]})";
  assets->templates["Fuzz"] = text;
  FuzzWorld w(assets, oneSceneBuild("Empty"));
  if (!w.world->loadSceneNow(0)) return;
  if (!w.world->instantiate("Fuzz", {0, 0, 0}, Quat::identity())) return;
  w.world->instantiate("Fuzz", {2000, 0, 0}, Quat::identity());
  w.frames(kFrames);
}

}  // namespace

// Each input is parsed once, as the kind of file it looks like: the JSON parse is most of the cost
// of an input, and a mutated scene stays a scene.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find("\"scenes\"") != std::string::npos) {
    asBuild(text);
  } else if (text.find("\"objects\"") != std::string::npos) {
    asScene(text);
  } else {
    asTemplate(text);
  }
  return 0;
}
