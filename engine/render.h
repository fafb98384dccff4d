#pragma once
// What a renderer reads from the world: meshes with their material colour, the sun, the sky and fog of
// each stretch of the world, scattered scenery and procedural gaits. The headless runner carries them
// as data and never draws.

#include "engine/render/environment.h"
#include "engine/render/limb_swing.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pose_motion.h"
#include "engine/render/prop_scatter.h"
#include "engine/render/sun.h"

namespace hunt {

void registerRenderComponents(Registry& registry);

}  // namespace hunt
