#include "engine/engine.h"

namespace hunt {

void registerEngineComponents(Registry& registry) {
  registry.add<Label>("Label");
  registry.add<Button>("Button");
}

}  // namespace hunt
