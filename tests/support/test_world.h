#pragma once
// A small world for tests: scenes from JSON strings, captured log lines and diagnostics, frames on demand.
//
//   TestWorld t;                                   // registry with the engine's types
//   t.registry.add<Counter>("Counter");
//   t.addScene("Main", R"({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})");
//   t.start();                                     // builds the world and loads build index 0
//   t.startOrThrow("the counter scene");           // or the same, throwing when the load fails
//   t.frames(3);
//   EXPECT_EQ(t.logLines, (std::vector<std::string>{...}));

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core.h"
#include "engine/engine.h"

namespace hunt::testing {

class TestWorld {
 public:
  TestWorld() { registerEngineComponents(registry); }

  void addScene(std::string name, std::string json) {
    build.scenes.push_back({name, name + ".json"});
    assets->addScene(std::move(name), std::move(json));
  }
  void addTemplate(std::string name, std::string json) { assets->addTemplate(std::move(name), std::move(json)); }

  // Creates the world and loads build index `firstScene` (when there is a scene), `beforeFirstScene`
  // first. Returns whether the load worked.
  bool start(std::uint32_t seed = 1) {
    if (build.packageId.empty()) build.packageId = "com.example.hunt";
    if (build.storeBase.empty()) build.storeBase = "https://store.example";  // every real build has one
    if (build.origin.empty()) build.origin = "test build";
    WorldServices services;
    services.log = [this](std::string_view line) { logLines.emplace_back(line); };
    services.diagnostics = [this](std::string_view line) { diagnostics.emplace_back(line); };
    services.prefs = &prefs;
    services.seed = seed;
    services.drawn = drawn;
    world = std::make_unique<WorldHost>(registry, assets, build, std::move(services));
    installEngineSystems(*world);
    if (beforeFirstScene) beforeFirstScene(*world);
    return build.scenes.empty() || world->loadSceneNow(firstScene);
  }
  // start(), throwing when the load fails: `what` says which world, followed by the load's error.
  void startOrThrow(std::string_view what, std::uint32_t seed = 1) {
    if (start(seed)) return;
    std::string message(what);
    if (std::optional<std::string> error = world->lastLoadError()) message += ": " + *error;
    throw std::runtime_error(message);
  }

  void frames(int n, double frameTime = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world->step(frameTime);
  }

  SceneObject& object(std::string_view path) {
    SceneObject* o = world->findByPath(path);
    if (!o) throw std::runtime_error("test scene has no object " + std::string(path));
    return *o;
  }
  template <class T>
  T& component(std::string_view path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("object " + std::string(path) + " lacks the component under test");
    return *c;
  }

  AdNetworks& ads() { return *world->system<AdNetworks>(); }

  Registry registry;
  std::shared_ptr<MemoryAssets> assets = std::make_shared<MemoryAssets>();
  BuildSettings build;
  // Whether the world's frames count as drawn (presentation-only work such as limbs swinging).
  bool drawn = false;
  int firstScene = 0;
  std::function<void(WorldHost&)> beforeFirstScene;
  MemoryPrefStore prefs;
  std::unique_ptr<WorldHost> world;
  std::vector<std::string> logLines;
  std::vector<std::string> diagnostics;
};

}  // namespace hunt::testing
