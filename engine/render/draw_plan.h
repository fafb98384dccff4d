#pragma once
// What a painter submits for the 3D layer of a frame, worked out without a GPU: only what the eye can
// see (the view frustum, and nothing the fog hides: past its end only outlines against the sky), in
// less detail far away (the ground in
// patches that coarsen with distance, props and primitives with fewer sides, thinner grass), every
// copy of a mesh in one instanced batch, and the batches sorted by mesh and state so a frame makes
// few draw calls. A painter uploads each mesh once (by its key) and the instances every frame.
//
// The plan is the window's and the page's alike, and a test can count what a frame submits.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame_view.h"
#include "engine/render/mesh.h"
#include "engine/render/prop_scatter.h"
#include "engine/render/visibility.h"

namespace hunt {

// Names a mesh the painter keeps: a primitive at some number of sides, a patch of a terrain at some
// stride, a scatter's prop model at some detail, a height-field ground.
struct MeshKey {
  std::string name;
  std::array<int, 3> ints{};
  std::array<float, 9> numbers{};
  // Spelled out: the web build's standard library has no three-way comparison of strings.
  bool operator<(const MeshKey& o) const {
    return std::tie(name, ints, numbers) < std::tie(o.name, o.ints, o.numbers);
  }
};

// One copy of a mesh: where it stands (column-major), the matrix its normals turn by, its colour.
// Laid out as the painters' instance attributes read it.
struct Instance {
  float model[16];
  float normal[9];
  float color[4];
};

struct DrawBatch {
  const MeshKey* mesh = nullptr;
  bool unlit = false;
  bool cullBackFaces = true;  // closed meshes; open ones (a plane) show both sides
  bool mirrored = false;      // a negative scale turns the winding round
  int first = 0, count = 0;   // in DrawPlan::instances
};

struct DrawPlan {
  std::vector<Instance> instances;
  std::vector<DrawBatch> scene;        // opaque: props and primitives by mesh, then the ground near to far
  std::vector<DrawBatch> translucent;  // over the scene and its sky, in the scene's order
  std::vector<DrawBatch> overlays;     // the gun view's, translucent ones last
};

// The meshes plans name, built on first use and kept while the painter lives (a scene's meshes are
// few; the same scene loaded again finds them made).
class MeshLibrary {
 public:
  const MeshData& mesh(const MeshKey& key) const { return *meshes_.at(key); }
  // The stored key (stable address) for `key`, building the mesh with `build` when new.
  template <class Build>
  const MeshKey& ensure(const MeshKey& key, Build&& build) {
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, std::make_unique<MeshData>(build())).first;
    return it->first;
  }
  // What the planner keeps per terrain and per scatter between frames (patch bounds, placements).
  struct TerrainPatches {
    int cells = 0, patchesPerSide = 0;
    std::vector<Box> bounds;  // object space, row by row along z
  };
  std::map<MeshKey, TerrainPatches> terrains;
  std::map<MeshKey, std::vector<PropPlacement>> placements;

 private:
  std::map<MeshKey, std::unique_ptr<MeshData>> meshes_;
};

// The plan for a frame of `width` x `height` pixels, or for what a part of it shows (the same draws
// in the same order, less what lies wholly outside the part); diagnostics about unknown meshes go to
// `world`.
DrawPlan planFrame(World& world, const ThreeDView& view, int width, int height, MeshLibrary& library,
                   ViewPart part = {});

// Triangles a plan sends to the rasteriser, and its draw calls.
long trianglesOf(const DrawPlan& plan, const MeshLibrary& library);
int drawCallsOf(const DrawPlan& plan);

// Grid cells a side of a terrain patch, and the stride (every how many grid points a vertex) that a
// patch takes at an apparent distance: full detail near, coarser past 150 and 300 metres.
inline constexpr int kPatchCells = 16;
int patchStride(float apparentDistance);
// Sides of a round primitive that shows `pixels` of radius on screen.
int primitiveSegments(float pixels);

}  // namespace hunt
