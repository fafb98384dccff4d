#pragma once
// (being written)
#include "engine/core.h"
namespace hunt {
void registerFirstPersonComponents(Registry& registry);
void installFirstPerson(World& world);
}  // namespace hunt
