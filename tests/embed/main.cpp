// A game of its own on the engine: one component that counts frames and says so in the log.

#include <iostream>
#include <memory>

#include "engine/engine.h"

namespace {

// Builds a one-scene world from data held in memory, steps it three times and exits with 0, or
// with 3 if the scene does not load. The scene refers to the component by the string it is
// registered under, and its third frame sends a line through the log service to standard output.
class Ticker : public hunt::Component {
 public:
  int frames = 0;
  void onFrame() override {
    if (++frames == 3) world().log("three frames");
  }
};

}  // namespace

int main() {
  hunt::Registry registry;
  hunt::registerEngineComponents(registry);
  registry.add<Ticker>("Ticker");
  auto assets = std::make_shared<hunt::MemoryAssets>();
  assets->addScene("Only", R"({"objects": [{"name": "Clock", "components": [{"type": "Ticker"}]}]})");
  hunt::BuildSettings build;
  build.scenes.push_back({"Only", "Only.json"});
  build.packageId = "org.example.embedding";
  build.storeBase = "https://store.example";
  build.origin = "embedding";
  // Declared before the world so that it outlives it: the services hold only a pointer.
  hunt::MemoryPrefStore prefs;
  hunt::WorldServices services;
  services.log = [](std::string_view line) { std::cout << line << '\n'; };
  services.prefs = &prefs;
  hunt::WorldHost world(registry, assets, build, std::move(services));
  hunt::installEngineSystems(world);
  if (!world.loadSceneNow(0)) return 3;
  for (int i = 0; i < 3; ++i) world.step(1.0 / 60.0);
  return 0;
}
