/*
 * Registers the render components under the type names scene data uses, so renaming one here
 * breaks data that names it.
 */
#include "engine/render.h"

namespace hunt {

void registerRenderComponents(Registry& registry) {
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Sun>("Sun");
  registry.add<Environment>("Environment");
  registry.add<PropScatter>("PropScatter");
  registry.add<LimbSwing>("LimbSwing");
  registry.add<Flinch>("Flinch");
  registry.add<FallOver>("FallOver");
  registry.add<Burst>("Burst");
}

}  // namespace hunt
