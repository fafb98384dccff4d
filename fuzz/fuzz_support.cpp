/*
 * Runs game worlds on data held in memory for the fuzz targets. The registry and the shipped
 * templates are built on first use and shared from then on, while scenes and extra templates
 * belong to each FuzzAssets. FuzzWorld joins these with silent outputs and a fixed seed, then
 * advances in equal steps.
 */
#include "fuzz/fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"

namespace hunt::fuzz {

namespace fs = std::filesystem;

const Registry& gameRegistry() {
  static const Registry* registry = [] {
    auto* r = new Registry;  // lives as long as the process: worlds of later inputs use it
    registerEngineComponents(*r);
    game::registerGameComponents(*r);
    return r;
  }();
  return *registry;
}

namespace {
const FuzzAssets::Texts& shippedTemplates() {
  static const FuzzAssets::Texts shipped = [] {
    FuzzAssets::Texts texts;
    for (const auto& entry : fs::directory_iterator(fs::path(HUNT_ASSETS_DIR) / "templates")) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      // Keyed by the file name without its extension, so "a.json" is found as "a".
      texts[entry.path().stem().string()] = text.str();
    }
    return texts;
  }();
  return shipped;
}
}  // namespace

// Binds a reference to the shared templates, so making one of these per input copies no template
// text.
FuzzAssets::FuzzAssets() : shipped_(shippedTemplates()) {}

std::optional<AssetText> FuzzAssets::sceneText(const SceneEntry& scene, std::string*) const {
  auto it = scenes.find(scene.name);
  if (it == scenes.end()) return std::nullopt;
  return AssetText{it->second, "scene " + scene.name};
}

std::optional<AssetText> FuzzAssets::templateText(std::string_view name, std::string*) const {
  // The caller's templates come first, so one with a shipped name hides the shipped text.
  for (const Texts* texts : {&templates, &shipped_})
    if (auto it = texts->find(name); it != texts->end()) return AssetText{it->second, "template " + std::string(name)};
  return std::nullopt;
}

FuzzWorld::FuzzWorld(std::shared_ptr<const Assets> assets, BuildSettings build) {
  WorldServices services;
  services.log = [](std::string_view) {};
  services.diagnostics = [](std::string_view) {};
  services.openUrl = [](std::string_view) {};
  // The world gets a pointer to the member. prefs is declared before world and so destroyed after
  // it.
  services.prefs = &prefs;
  services.seed = 1;
  world = std::make_unique<WorldHost>(gameRegistry(), std::move(assets), std::move(build), std::move(services));
  installEngineSystems(*world);
}

void FuzzWorld::frames(int count) {
  // Stops early once the game asks to quit; otherwise 60 frames make one simulated second.
  for (int i = 0; i < count && !world->quitRequested(); ++i) world->step(1.0 / 60.0);
}

BuildSettings oneSceneBuild(const std::string& sceneName) {
  BuildSettings build;
  build.title = "Fuzz";
  build.packageId = "com.example.fuzz";
  build.storeBase = "https://store.example";
  build.origin = "fuzz build";
  // FuzzAssets looks scenes up by name alone, so the .json file need not exist.
  build.scenes.push_back({sceneName, sceneName + ".json"});
  return build;
}

}  // namespace hunt::fuzz
