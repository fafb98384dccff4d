#pragma once
// What the fuzz targets share: the registry of every component type the game ships, and the shipped
// templates held in memory, so one input costs parsing and a few frames, not file reads.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace hunt::fuzz {

const Registry& gameRegistry();

// Scenes by name and the shipped templates, from memory.
class FuzzAssets : public Assets {
 public:
  FuzzAssets();
  using Texts = std::map<std::string, std::string, std::less<>>;
  Texts scenes;
  Texts templates;  // looked up before the shipped ones
  std::optional<AssetText> sceneText(const SceneEntry& scene, std::string* problem = nullptr) const override;
  std::optional<AssetText> templateText(std::string_view name, std::string* problem = nullptr) const override;

 private:
  const Texts& shipped_;
};

// A world over `assets` with quiet log and diagnostics, an in-memory preference store and the
// engine's systems.
struct FuzzWorld {
  FuzzWorld(std::shared_ptr<const Assets> assets, BuildSettings build);
  MemoryPrefStore prefs;
  std::unique_ptr<WorldHost> world;
  void frames(int count);
};

BuildSettings oneSceneBuild(const std::string& sceneName);

}  // namespace hunt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
