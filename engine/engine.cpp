#include "engine/engine.h"

namespace hunt {

void registerEngineComponents(Registry& registry) {
  registry.add<Label>("Label");
  registry.add<Button>("Button");
  registry.add<AudioSource>("AudioSource");
}

void installEngineSystems(World& world) { world.addSystem(std::make_unique<AdNetworks>()); }

}  // namespace hunt
