#pragma once
// The engine core, as game code sees it: the world and its frame loop, scene objects, components and
// their hooks, transforms, time, routines, handles and the reflection registry.

#include "engine/core/component.h"
#include "engine/core/digest.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_handle.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math.h"
