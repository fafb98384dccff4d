#pragma once
// The 3D layer, painted from the frame view's 3D draws: the sky, the meshes seen by the main camera
// with the sun, ambient light and fog of where the camera stands, then the gun view's meshes (the
// rifle) over it.

#include <array>
#include <tuple>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>

#include "desktop/gpu_mesh.h"
#include "engine/engine.h"

namespace hunt::desktop {

class SceneRenderer {
 public:
  // What a baked mesh (a ground, a scatter) is made from: a kind and the numbers that shape it.
  struct BakeKey {
    std::string kind;
    std::array<float, 15> numbers{};
    // Spelled out: the web build's standard library has no three-way comparison of strings.
    bool operator<(const BakeKey& o) const { return std::tie(kind, numbers) < std::tie(o.kind, o.numbers); }
  };

  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False when the scene has no main camera: nothing 3D was drawn (the 2D layers draw on a backdrop).
  bool draw(World& world, int width, int height);

 private:
  struct View;
  void drawSky(const View& view);
  void drawMesh(World& world, const MeshRenderer& renderer, const View& view);
  void drawScatter(const PropScatter& scatter, const View& view);
  void setEnvironment(const View& view);
  bool inRange(const PropScatter& scatter, const View& view) const;
  const GpuMesh& meshFor(World& world, const MeshRenderer& renderer);

  unsigned program_ = 0, skyProgram_ = 0, skyVao_ = 0;
  // Uniform locations, looked up once after linking: a name lookup per uniform per mesh was most of
  // the per-mesh cost of a frame.
  struct MeshUniforms {
    int viewProjection, sunDirection, sunColor, ambient, horizon, camera, fog, model, normalMatrix, color, unlit;
  } mesh_{};
  struct SkyUniforms {
    int inverseViewProjection, sky, horizon, sunDirection, sunColor;
  } sky_{};
  std::map<Primitive, GpuMesh> primitives_;
  std::map<BakeKey, GpuMesh> baked_;  // grounds and scatters, by their fields
};

}  // namespace hunt::desktop
