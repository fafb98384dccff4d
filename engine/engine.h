#pragma once
// Everything the engine offers, and the registration of its own component types.

#include "engine/ads.h"
#include "engine/area_switch.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/bullet_hit.h"
#include "engine/camera.h"
#include "engine/core.h"
#include "engine/debug_draw.h"
#include "engine/first_person.h"
#include "engine/immediate_gui.h"
#include "engine/input.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/particles.h"
#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/render/frame_view.h"
#include "engine/settings.h"
#include "engine/touch_controls.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "engine/widgets.h"

namespace hunt {

// Registers the engine's own component types (labels, buttons, ...) so scenes can name them.
void registerEngineComponents(Registry& registry);

// Adds the engine's systems (the simulated ad networks, ...) to a new world.
void installEngineSystems(WorldHost& world);

}  // namespace hunt
