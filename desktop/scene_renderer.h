#pragma once
// The 3D layer, painted from the frame view's 3D draws as the frame's draw plan (engine/render/
// draw_plan.h) has them: the sky, what the main camera sees with the sun, ambient light and fog of
// where the camera stands, then the gun view's meshes (the rifle) over it. Every batch of the plan is
// one instanced draw call.

#include <map>
#include <vector>

#include "desktop/gpu_mesh.h"
#include "engine/engine.h"
#include "engine/render/draw_plan.h"

namespace hunt::desktop {

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False when the scene has no main camera: nothing 3D was drawn (the 2D layers draw on a backdrop).
  bool draw(World& world, int width, int height);

 private:
  struct View;
  void drawPart(World& world, const ThreeDView& frame, const View& view, int width, int height, ViewPart part);
  void drawSky(const View& view);
  void setEnvironment(const View& view);
  void drawBatches(const std::vector<DrawBatch>& batches);
  const GpuMesh& gpuMesh(const MeshKey& key);

  unsigned program_ = 0, skyProgram_ = 0, sunProgram_ = 0, skyVao_ = 0, sunVao_ = 0, instances_ = 0;
  unsigned skyBuffers_[2] = {0, 0};  // the dome's directions and triangles
  int skyIndices_ = 0;
  std::vector<float> skyRings_;  // the dome's rings' elevations, bottom up
  // Uniform locations, looked up once after linking.
  struct MeshUniforms {
    int viewProjection, sunDirection, sunColor, ambient, horizon, camera, fog, unlit;
  } mesh_{};
  struct SkyUniforms {
    int viewProjection, sky, horizon, sunDirection, sunColor;
  } sky_{};
  struct SunUniforms {
    int viewProjection, sunDirection, sunColor;
  } sun_{};
  MeshLibrary library_;
  std::map<const MeshKey*, GpuMesh> gpu_;  // the library's meshes, uploaded when first drawn
};

}  // namespace hunt::desktop
