/*
 * Gathers the engine's parts behind two calls, one that fills a Registry and one that prepares a
 * WorldHost. The parts bring their own register and install functions, called here in a fixed
 * sequence. A new component type or system reaches scenes and worlds through these two lists.
 */
#include "engine/engine.h"

namespace hunt {

void registerEngineComponents(Registry& registry) {
  registry.add<Label>("Label");
  registry.add<Button>("Button");
  registry.add<Panel>("Panel");
  registry.add<AudioSource>("AudioSource");
  registry.add<AreaSwitch>("AreaSwitch");
  registerPhysicsComponents(registry);
  registerNavigationComponents(registry);
  registerAnimationComponents(registry);
  registerBulletHitComponents(registry);
  registerFirstPersonComponents(registry);
  registerCameraComponents(registry);
  registerWidgetComponents(registry);
  registerParticleComponents(registry);
  registerRenderComponents(registry);
  registry.add<Image>("Image");
}

void installEngineSystems(WorldHost& world) {
  world.addSystem(std::make_unique<AdNetworks>());
  installPhysics(world);
  installNavigation(world);
  installAnimation(world);
  installBulletHit(world);
  installFirstPerson(world);
  installCamera(world);
  gui::installImgui(world);
  installDebugDraw(world);
  touchControlsOf(world);
  frameViewOf(world);
}

}  // namespace hunt
