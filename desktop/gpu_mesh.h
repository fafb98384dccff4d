#pragma once
// A mesh on the GPU: positions, normals, shades and (for scenery) per-vertex colours, drawn as many
// copies at once as an instance buffer holds.

#include <cstddef>
#include <vector>

#include "engine/math.h"
#include "engine/render/mesh.h"

namespace hunt::desktop {

class GpuMesh {
 public:
  GpuMesh() = default;
  // `mesh.colors` empty: every vertex takes the material's colour alone.
  explicit GpuMesh(const MeshData& mesh);
  ~GpuMesh();
  GpuMesh(GpuMesh&& o) noexcept { *this = std::move(o); }
  GpuMesh& operator=(GpuMesh&& o) noexcept;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // `count` copies, their attributes (hunt::Instance, one after another) from byte `offset` of the
  // bound-to-be `instances` buffer.
  void drawInstances(unsigned instances, std::size_t offset, int count) const;

 private:
  unsigned vao_ = 0, buffers_[2] = {0, 0};
  int count_ = 0;
};

}  // namespace hunt::desktop
