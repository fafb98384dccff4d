#pragma once
// Everything the engine offers, and the registration of its own component types.

#include "engine/core.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/ui.h"

namespace hunt {

// Registers the engine's own component types (labels, buttons, ...) so scenes can name them.
void registerEngineComponents(Registry& registry);

}  // namespace hunt
