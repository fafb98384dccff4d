#pragma once
// A mesh on the GPU: positions, normals, shades and (for baked scenery) per-vertex colours.

#include <vector>

#include "engine/math.h"
#include "engine/render/mesh.h"

namespace hunt::desktop {

class GpuMesh {
 public:
  GpuMesh() = default;
  // `colors` empty: every vertex takes the material's colour.
  GpuMesh(const MeshData& mesh, const std::vector<Vec3>& colors = {});
  ~GpuMesh();
  GpuMesh(GpuMesh&& o) noexcept { *this = std::move(o); }
  GpuMesh& operator=(GpuMesh&& o) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void draw() const;

 private:
  unsigned vao_ = 0, buffers_[2] = {0, 0};
  int count_ = 0;
};

}  // namespace hunt::desktop
