#pragma once
// The shipped main build in a world of its own, loaded from the assets folder as the runner does:
// what the benchmarks of the hunt measure in. Written against the world only, so it also builds
// against the older engine bench/run-benchmarks compares with.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "game/game.h"

namespace bench {

// Sets a static of the game through the registry, as the runner's `set static` does.
template <class W>
void setStatic(W& world, const char* type, const char* field, int value) {
  const auto* info = world.registry().findStatic(type, field);
  if (!info) throw std::runtime_error(std::string(type) + "." + field + " is not registered");
  hunt::DataValue data;
  data.value = static_cast<double>(value);
  std::string error;
  bool set = false;
  if constexpr (requires { info->assign(world.runState(), data, error); })
    set = info->assign(world.runState(), data, error);
  else
    set = info->assign(data, error);
  if (!set) throw std::runtime_error(error);
}

// The hunt scene at a given level (0 spawns no animals).
struct HuntWorld {
  explicit HuntWorld(int level) {
    hunt::registerEngineComponents(registry);
    game::registerGameComponents(registry);
    std::string error;
    auto build = hunt::readBuildFile(std::string(HUNT_ASSETS_DIR) + "/main.build.json", error);
    if (!build) throw std::runtime_error(error);
    hunt::WorldServices services;
    services.log = [](std::string_view) {};
    services.diagnostics = [](std::string_view) {};
    services.prefs = &prefs;
    world = std::make_unique<hunt::WorldHost>(registry, std::make_shared<hunt::DirectoryAssets>(HUNT_ASSETS_DIR),
                                          std::move(*build), std::move(services));
    hunt::installEngineSystems(*world);
    setStatic(*world, "GameMaster", "LevelNo", level);
    if (!world->loadSceneNow("PlayGame")) throw std::runtime_error("PlayGame did not load");
  }

  // Animals in a square grid two units apart in the middle of the Jungle.
  void addAnimals(int count) {
    int side = 1;
    while (side * side < count) ++side;
    for (int i = 0; i < count; ++i) {
      hunt::Vec3 at{static_cast<float>(i % side) * 2.0f - side, 0, static_cast<float>(i / side) * 2.0f - side};
      world->instantiate("Gazelle", at, hunt::Quat::identity());
    }
  }

  hunt::Registry registry;
  hunt::MemoryPrefStore prefs;
  std::unique_ptr<hunt::WorldHost> world;
};

}  // namespace bench
