/*
 * Copies the component's ground fields into a HeightField, leaving that struct's resolution and
 * seed at their defaults, and binds each data field name to the member that holds it.
 */
#include "engine/render/mesh_renderer.h"

namespace hunt {

HeightField MeshRenderer::heightField() const {
  HeightField f;
  f.size = groundSize;
  f.hills = hills;
  f.flatRadius = flatRadius;
  return f;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("color", &MeshRenderer::color)
      .field("unlit", &MeshRenderer::unlit)
      .field("overlay", &MeshRenderer::overlay)
      .field("groundSize", &MeshRenderer::groundSize)
      .field("hills", &MeshRenderer::hills)
      .field("flatRadius", &MeshRenderer::flatRadius);
}

}  // namespace hunt
