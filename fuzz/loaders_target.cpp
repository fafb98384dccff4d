// One input read as each kind of data file the game loads (a build file, a scene, an object
// template); whatever loads runs in a world for a few frames. The shipped assets are the seeds, so
// the fuzzer starts from real scenes and mutates their fields, nesting and numbers.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"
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

// Text that is no JSON object goes through every parser alone; a world is made only for the kind
// of file the object looks like, which keeps the fuzzer fast.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json j;
  JsonFailure failure;
  if (!readJson(text, kMaxDataDepth, j, failure) || !j.is_object()) {
    std::string error;
    std::vector<ObjectData> roots;
    ObjectData root;
    (void)parseBuildSettings({text, "fuzz.build.json"}, error);
    (void)parseSceneData({text, "fuzz scene"}, gameRegistry(), roots, error);
    (void)parseTemplateData({text, "fuzz template"}, gameRegistry(), root, error);
    return 0;
  }
  if (j.contains("scenes")) {
    asBuild(text);
  } else if (j.contains("objects")) {
    asScene(text);
  } else {
    asTemplate(text);
  }
  return 0;
}
