/*
 * Reads the light's direction from its object's transform at each call, normalized to keep unit
 * length.
 */
#include "engine/render/sun.h"

namespace hunt {

Vec3 Sun::direction() const { return transform().forward().normalized(); }

Sun* Sun::of(const World& world) { return world.findComponent<Sun>(); }

void Sun::reflect(TypeBuilder<Sun>& t) { t.field("color", &Sun::color).field("intensity", &Sun::intensity); }

}  // namespace hunt
