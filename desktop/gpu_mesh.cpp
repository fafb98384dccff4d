/*
 * Packs a mesh's separate vertex arrays into one interleaved static buffer, uploads it with the
 * indices, and draws many copies in one call. The constructor records attributes 0 to 3 in a
 * vertex array object, and drawInstances adds 4 to 11 from the caller's instance buffer. Building
 * from a mesh, drawing and destroying a filled mesh need the GL context current.
 */
#include "desktop/gpu_mesh.h"

#include "desktop/gl.h"
#include "engine/render/draw_plan.h"

namespace hunt::desktop {

namespace {
struct Vertex {
  float position[3];
  float normal[3];
  float shade;
  float color[3];
};
}  // namespace

GpuMesh::GpuMesh(const MeshData& mesh) {
  const std::vector<Vec3>& colors = mesh.colors;
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    // The positions set the count, so normals and shades must be at least as long; only colours
    // may run short.
    const Vec3 p = mesh.positions[i], n = mesh.normals[i];
    const Vec3 c = i < colors.size() ? colors[i] : Vec3{1, 1, 1};
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, mesh.shades[i], {c.x, c.y, c.z}};
  }
  glGenVertexArrays(1, &vao_);
  // Bound first, because the vertex array records the index buffer binding and the attribute
  // pointers set below.
  glBindVertexArray(vao_);
  glGenBuffers(2, buffers_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Ten 4-byte floats make a stride of 40, with the fields at bytes 0, 12, 24 and 28.
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shade)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  count_ = static_cast<int>(mesh.indices.size());
}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  // Swapping hands this mesh's old GL names to `o`, whose destructor frees them.
  std::swap(vao_, o.vao_);
  std::swap(buffers_[0], o.buffers_[0]);
  std::swap(buffers_[1], o.buffers_[1]);
  std::swap(count_, o.count_);
  return *this;
}

GpuMesh::~GpuMesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffers_[0]) glDeleteBuffers(2, buffers_);
}

void GpuMesh::drawInstances(unsigned instances, std::size_t offset, int count) const {
  if (!count_ || count <= 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  auto attribute = [&](unsigned location, int size, std::size_t field) {
    // Set again on each draw, since buffer and offset may differ between calls; divisor 1 advances
    // once per copy, not per vertex.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + field));
    glVertexAttribDivisor(location, 1);
  };
  // The model matrix's four columns, the normal matrix's three, the colour.
  for (unsigned c = 0; c < 4; ++c) attribute(4 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
  for (unsigned c = 0; c < 3; ++c) attribute(8 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
  attribute(11, 4, offsetof(Instance, color));
  glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace hunt::desktop
