#pragma once
// Primitive meshes that any renderer can draw, built on the CPU: unit-sized and centred on the
// object's origin, so the object's scale sizes them.
//
//   box        1 x 1 x 1
//   sphere     diameter 1
//   capsule    diameter 1, height 2 (ends included), along y
//   cylinder   diameter 1, height 1, along y
//   cone       base diameter 1 at y = -0.5, tip at y = 0.5
//   plane      1 x 1 in x and z, facing up
//   ground     a height field (HeightField), in metres rather than unit-sized

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace hunt {
class Terrain;
}

namespace hunt {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane, Ground };

// The primitive a mesh name means ("box", "sphere", ...); nothing for an unknown name.
std::optional<Primitive> primitiveNamed(std::string_view name);
// The names accepted by primitiveNamed, for messages.
const char* primitiveNames();

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;   // unit length, one per position
  std::vector<float> shades;   // per-vertex brightness in [0, 1], one per position (1 = the material's colour)
  // Triangles; seen from outside, each one's (b - a) x (c - a) points out of the mesh.
  std::vector<std::uint32_t> indices;
  std::vector<Vec3> colors;    // per-vertex colours, one per position; empty: the material's colour alone
};

// Rolling ground: flat inside `flatRadius` of the origin (where the hunt is walked), rising into hills
// of up to `hills` metres towards the edge of a `size` x `size` square.
struct HeightField {
  float size = 1000;
  float hills = 0;
  float flatRadius = 60;
  int resolution = 96;  // quads per side
  std::uint32_t seed = 1;

  float heightAt(float x, float z) const;
};

// `segments` around round primitives (16 by default; fewer for scenery seen by the thousand).
MeshData buildPrimitive(Primitive primitive, int segments = 16);
MeshData buildHeightField(const HeightField& field);
// The ground of a Terrain, on its own grid (relative to the terrain's object).
MeshData buildTerrain(const Terrain& terrain);
// A square patch of that grid, `cells` cells a side from grid point (i0, j0) (fewer at the grid's far
// edges), with a vertex at every `stride`-th grid point: the same heights, normals and shades as the
// whole grid's, so a coarse patch is the fine one with points left out. A skirt hangs from its edges,
// facing out, deep enough that a neighbour of another stride leaves no crack.
MeshData buildTerrainPatch(const Terrain& terrain, int i0, int j0, int cells, int stride);

}  // namespace hunt
