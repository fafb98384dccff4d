/*
 * Turns a view of the world into a plan of draw batches, each naming a mesh and a run in one
 * shared instance array. Renderers and scatters are culled against the view volume, given a level
 * of detail by apparent distance, and gathered in a batcher; only when all are in does emitting
 * fix the order and the instance ranges. The gun view goes through the same steps afterwards with
 * no volume, so nothing in it is culled or coarsened. Meshes, patch bounds and placements are
 * built on first use and kept in the library, whose keys the batches point to, so those keys must
 * stay valid while the plan is used.
 */
#include "engine/render/draw_plan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/environment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/prop_models.h"
#include "engine/terrain.h"

// Sections: detail · instances and batches · meshes · scatters · the plan

namespace hunt {

// ================================================================================================
// Detail
// ================================================================================================

int patchStride(float apparentDistance) { return apparentDistance < 150 ? 1 : apparentDistance < 300 ? 2 : 4; }

// Takes the bounding radius on screen: 24 pixels or more gives 16 segments, 16 pixels gives 10,
// and 5 pixels gives 6.
int primitiveSegments(float pixels) { return pixels >= 24 ? 16 : pixels >= 8 ? 10 : 6; }

namespace {

// Props turn coarse past this apparent distance.
constexpr float kPropNear = 110;

// ================================================================================================
// Instances and batches
// ================================================================================================

Instance instanceOf(const Mat4& model, Color color) {
  Instance out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out.model[c * 4 + r] = model.m[c][r];
  // Normals turn by the inverse transpose, so non-uniform scale keeps them upright to the surface.
  const Mat4 inverse = model.inverse();
  // The swapped indices make the transpose, and taking three rows and columns drops the
  // translation. A scale of (2, 1, 1) leaves a normal's x halved, so normals do not keep unit
  // length here.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out.normal[c * 3 + r] = inverse.m[r][c];
  out.color[0] = color.r;
  out.color[1] = color.g;
  out.color[2] = color.b;
  out.color[3] = color.a;
  return out;
}

// The sign of the upper 3x3 determinant tells whether the transform reverses triangle winding.
// Scale (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1 and does not; a flattened axis gives
// 0 and counts as not mirrored.
bool mirrors(const Mat4& m) {
  const float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
                    m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
                    m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
  return det < 0;
}

struct BatchKey {
  const MeshKey* mesh;
  bool unlit, cull, mirrored;
  // Meshes compare by the key's value, not its address, so equal keys held in two places still
  // share a batch.
  bool operator<(const BatchKey& o) const {
    return std::tie(*mesh, unlit, cull, mirrored) < std::tie(*o.mesh, o.unlit, o.cull, o.mirrored);
  }
};

// Gathers a frame's copies by mesh and state; the translucent ones keep the scene's order.
struct Batcher {
  std::map<BatchKey, std::vector<Instance>> opaque;
  // Kept in the order patches are added; the sort happens in emit.
  std::vector<std::pair<float, std::pair<BatchKey, Instance>>> ground;  // by distance, nearest first
  std::vector<std::pair<BatchKey, Instance>> translucent;

  // Any alpha below 1 makes a copy translucent and a batch of its own. Terrain patches bypass this
  // and go straight into the ground list.
  void add(const MeshKey& mesh, const Mat4& model, Color color, bool unlit, bool cull) {
    const BatchKey key{&mesh, unlit, cull, mirrors(model)};
    if (color.a < 1)
      translucent.push_back({key, instanceOf(model, color)});
    else
      opaque[key].push_back(instanceOf(model, color));
  }

  void emit(DrawPlan& plan, std::vector<DrawBatch>& out, std::vector<DrawBatch>& last) {
    auto batch = [&](const BatchKey& k, int count, std::vector<DrawBatch>& to) {
      // The instances must already be appended when this runs, because the first index is counted
      // back from the end: 3 copies added to 5 make 8, so the batch starts at 5.
      to.push_back({k.mesh, k.unlit, k.cull, k.mirrored, static_cast<int>(plan.instances.size()) - count, count});
    };
    for (auto& [key, list] : opaque) {
      plan.instances.insert(plan.instances.end(), list.begin(), list.end());
      batch(key, static_cast<int>(list.size()), out);
    }
    // Stable, so patches at equal distance keep the order they were added in and the plan comes
    // out the same each time.
    std::stable_sort(ground.begin(), ground.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [distance, item] : ground) {
      plan.instances.push_back(item.second);
      batch(item.first, 1, out);
    }
    for (auto& [key, instance] : translucent) {
      plan.instances.push_back(instance);
      batch(key, 1, last);
    }
  }
};

// ================================================================================================
// Meshes
// ================================================================================================

struct Planner {
  World& world;
  MeshLibrary& library;
  const ViewVolume* volume;  // none: everything is drawn, in full detail (the gun view)
  float pixelsPerMetre;      // on screen, one metre away at the reference field of view
  Batcher batches;

  bool visible(const Sphere& s) const;
  void mesh(const MeshRenderer& r);
  void terrain(const MeshRenderer& r, const Terrain& t, const Mat4& model);
  void heightField(const MeshRenderer& r, const Mat4& model);
  void scatter(const PropScatter& s);
};

// Past the fog's end everything takes the horizon's colour, which is the sky's only below the
// horizontal: what rises above the eye still shows there as an outline against the sky, out to the far
// clip; the rest is hidden and not drawn.
bool Planner::visible(const Sphere& s) const {
  // Reads the volume without a check, so callers must first make sure there is one.
  if (volume->sees(s, volume->farthest())) return true;
  // With the eye at height 2, a sphere centred at 1 with radius 0.5 tops out at 1.5 and is dropped
  // here; with radius 2 it reaches 3 and gets the far clip test.
  return s.centre.y + s.radius > volume->position().y && volume->sees(s, volume->farClip());
}

// Half sizes before scaling: a capsule is two units tall, and a plane has no height.
Vec3 halfExtent(Primitive p) {
  switch (p) {
    case Primitive::Capsule: return {0.5f, 1, 0.5f};
    case Primitive::Plane: return {0.5f, 0, 0.5f};
    default: return {0.5f, 0.5f, 0.5f};
  }
}

// Ground would count as round too, but mesh() has returned before it asks.
bool round(Primitive p) { return p != Primitive::Box && p != Primitive::Plane; }

void Planner::mesh(const MeshRenderer& r) {
  std::optional<Primitive> p = r.primitive();
  if (!p) {
    world.diagnoseOnce("mesh|" + r.mesh, "mesh \"" + r.mesh + "\" on " + r.object().path() + " is not one of " +
                                             primitiveNames() + "; drawn as a box");
    p = Primitive::Box;
  }
  const WorldPose pose = r.transform().worldPose();
  const Mat4 model = Mat4::trs(pose.position, pose.rotation, pose.scale);
  if (*p == Primitive::Ground) {
    if (const Terrain* t = r.object().getComponent<Terrain>())
      terrain(r, *t, model);
    else
      heightField(r, model);
    return;
  }
  const Vec3 h = halfExtent(*p);
  // The scaled half diagonal reaches every corner however the object is turned, and squaring makes
  // negative scales harmless. A box at scale 2 gets a radius of about 1.73.
  const Sphere bounds{pose.position, Vec3{h.x * pose.scale.x, h.y * pose.scale.y, h.z * pose.scale.z}.length()};
  int segments = 16;
  if (volume) {
    if (!visible(bounds)) return;
    // Inside the sphere the difference is negative; the floor keeps the division below positive
    // and finite.
    const float away = std::max(0.05f, (bounds.centre - volume->position()).length() - bounds.radius);
    // At 935 pixels per metre, a radius of 0.87 at apparent distance 50 covers about 16 pixels and
    // gets 10 segments.
    if (round(*p)) segments = primitiveSegments(bounds.radius * pixelsPerMetre / volume->apparentDistance(away));
  }
  // Boxes and planes have no detail levels, so a key with 0 segments lets all sizes share one
  // mesh.
  if (!round(*p)) segments = 0;
  const MeshKey& key = library.ensure({"primitive", {static_cast<int>(*p), segments}},
                                      [&] { return buildPrimitive(*p, segments ? segments : 16); });
  batches.add(key, model, r.color, r.unlit, *p != Primitive::Plane);
}

// The bits of c pick the corner: c = 5 takes max x, min y, max z. The box starts inside out so
// that the first corner sets both ends. Under rotation the result encloses the shape but may be
// larger than it.
Box worldBox(const Mat4& model, const Box& local) {
  Box out{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
  for (int c = 0; c < 8; ++c) {
    const Vec3 p = model.transformPoint({c & 1 ? local.max.x : local.min.x, c & 2 ? local.max.y : local.min.y,
                                         c & 4 ? local.max.z : local.min.z});
    out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z)};
    out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z)};
  }
  return out;
}

// A terrain's ground in patches: each culled on its own and as coarse as its distance allows. The
// ground is drawn out to the far clip, past the fog's end: above the horizon the sky is bluer than
// the fog, so the far hills stay outlined against it.
void Planner::terrain(const MeshRenderer& r, const Terrain& t, const Mat4& model) {
  // A terrain's fields are read once, so its object names its meshes for the scene's life.
  const std::string name = "terrain " + r.object().path();
  MeshLibrary::TerrainPatches& patches = library.terrains[{name}];
  const Terrain::Grid& g = t.grid();
  // Zero cells marks an entry not yet filled. The bounds are stored in the terrain's own space, so
  // a moved object needs no rebuild.
  if (patches.cells == 0) {
    patches.cells = kPatchCells;
    // Rounds up, so a last, shorter patch covers leftover cells; were patches 32 cells wide, a
    // grid of 100 would need 4 per side.
    patches.patchesPerSide = (g.n + kPatchCells - 1) / kPatchCells;
    for (int pj = 0; pj < patches.patchesPerSide; ++pj)
      for (int pi = 0; pi < patches.patchesPerSide; ++pi) {
        const int i0 = pi * kPatchCells, j0 = pj * kPatchCells;
        const int i1 = std::min(g.n, i0 + kPatchCells), j1 = std::min(g.n, j0 + kPatchCells);
        float lo = 1e30f, hi = -1e30f;
        // The end is included because n cells have n + 1 height samples per side, and neighbouring
        // patches share their edge samples.
        for (int j = j0; j <= j1; ++j)
          for (int i = i0; i <= i1; ++i) lo = std::min(lo, g.at(i, j)), hi = std::max(hi, g.at(i, j));
        auto at = [&](int k) { return -g.half + g.step * static_cast<float>(k); };
        patches.bounds.push_back({{at(i0), lo - 1, at(j0)}, {at(i1), hi, at(j1)}});
      }
  }
  for (int pj = 0; pj < patches.patchesPerSide; ++pj)
    for (int pi = 0; pi < patches.patchesPerSide; ++pi) {
      // Must match the order the bounds were pushed in: rows of pj, with pi running fastest.
      const Box box = worldBox(model, patches.bounds[static_cast<size_t>(pj * patches.patchesPerSide + pi)]);
      int stride = 1;
      float away = 0;
      if (volume) {
        if (!volume->sees(box, volume->farClip())) continue;
        away = volume->apparentDistance(box);
        stride = patchStride(away);
      }
      const int i0 = pi * kPatchCells, j0 = pj * kPatchCells;
      // The stride is part of the key, so each level of detail a patch is seen at is built once
      // and kept beside the others.
      const MeshKey& key =
          library.ensure({name, {i0, j0, stride}}, [&] { return buildTerrainPatch(t, i0, j0, kPatchCells, stride); });
      const BatchKey batch{&key, r.unlit, true, mirrors(model)};
      Color c = r.color;
      // Ground is emitted among the opaque batches, so a renderer's alpha is overridden.
      c.a = 1;
      batches.ground.push_back({away, {batch, instanceOf(model, c)}});
    }
}

void Planner::heightField(const MeshRenderer& r, const Mat4& model) {
  const HeightField field = r.heightField();
  const float half = field.size / 2;
  // The box allows a metre below zero and above the hills: size 200 with hills 6 spans -100 to 100
  // across and -1 to 7 in height. Negative hills count as 0 for the top.
  if (volume && !volume->sees(worldBox(model, {{-half, -1, -half}, {half, std::max(0.0f, field.hills) + 1, half}}),
                              volume->farClip()))
    return;
  const MeshKey& key = library.ensure({"ground", {}, {r.groundSize, r.hills, r.flatRadius}},
                                      [&] { return buildHeightField(field); });
  batches.add(key, model, r.color, r.unlit, true);
}

// ================================================================================================
// Scatters
// ================================================================================================

void Planner::scatter(const PropScatter& s) {
  const Vec3 at = s.transform().position();
  const Vec3 eye = volume ? volume->position() : at;
  // A ring wholly beyond the far clip (another region, far away) is passed over at once.
  if (volume && std::hypot(at.x - eye.x, at.z - eye.z) - s.outerRadius > volume->farClip()) return;
  // Position is part of the key, so a scatter that moves gets a new set of placements, while
  // colour is left out because it does not affect them.
  const MeshKey placed{"scatter " + s.kind,
                       {s.count, s.seed},
                       {s.innerRadius, s.outerRadius, s.minScale, s.maxScale, at.x, at.y, at.z}};
  auto it = library.placements.find(placed);
  if (it == library.placements.end()) it = library.placements.emplace(placed, s.placements()).first;
  // The last three slots stay zero, so equal colours always give equal keys.
  const std::array<float, 9> colours{s.color.r, s.color.g, s.color.b, s.trunk.r, s.trunk.g, s.trunk.b};
  const MeshKey* models[2] = {
      &library.ensure({"prop " + s.kind, {0}, colours}, [&] { return propModel(s.kind, s.color, s.trunk, false); }),
      &library.ensure({"prop " + s.kind, {1}, colours}, [&] { return propModel(s.kind, s.color, s.trunk, true); })};
  const PropBounds bounds = propBounds(s.kind);
  int index = 0;
  for (const PropPlacement& place : it->second) {
    // Counted before any skip, so a prop keeps its rank and tint whatever else is culled.
    const int i = index++;
    bool far = false;
    if (volume) {
      const Sphere sphere{place.position + Vec3{0, bounds.centre.y * place.scale, 0}, bounds.radius * place.scale};
      if (!visible(sphere)) continue;
      const float away = volume->apparentDistance(std::max(0.0f, (sphere.centre - eye).length() - sphere.radius));
      // Rank depends only on index and seed, so the same props drop out first as density falls,
      // instead of flickering between frames.
      if (propRank(i, s.seed) >= propDensity(s.kind, away)) continue;
      far = away > kPropNear;
    }
    const float t = propTint(i, s.seed);
    const Mat4 model = Mat4::trs(place.position, Quat::euler(0, place.yaw, 0), Vec3::one() * place.scale);
    batches.add(*models[far ? 1 : 0], model, {t, t, t, 1}, false, true);
  }
}

}  // namespace

// ================================================================================================
// The plan
// ================================================================================================

DrawPlan planFrame(World& world, const ThreeDView& view, int width, int height, MeshLibrary& library,
                   ViewPart part) {
  DrawPlan plan;
  if (!view.eye) return plan;
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const ViewVolume volume(*view.eye, aspect, view.environment ? view.environment->fogEnd : 0, part);
  // Half the height over the tangent of half a 60 degree field of view: 1080 rows give about 935
  // pixels.
  const float pixelsPerMetre = static_cast<float>(std::max(1, height)) * 0.5f / std::tan(30 * kDegToRad);
  Planner scene{world, library, &volume, pixelsPerMetre, {}};
  for (const MeshRenderer* r : view.meshes) scene.mesh(*r);
  for (const PropScatter* s : view.scatters) scene.scatter(*s);
  scene.batches.emit(plan, plan.scene, plan.translucent);
  if (view.gunEye) {
    Planner gun{world, library, nullptr, pixelsPerMetre, {}};
    for (const MeshRenderer* r : view.overlays) gun.mesh(*r);
    // Both lists are the overlays, so translucent gun parts land after the opaque ones. Their
    // instances follow the scene's in the same array.
    gun.batches.emit(plan, plan.overlays, plan.overlays);
  }
  return plan;
}

// Needs the library the plan was made with, since it looks up each batch's mesh there. A mesh of
// 36 indices drawn 5 times counts 60.
long trianglesOf(const DrawPlan& plan, const MeshLibrary& library) {
  long total = 0;
  for (const auto* list : {&plan.scene, &plan.translucent, &plan.overlays})
    for (const DrawBatch& b : *list) total += static_cast<long>(library.mesh(*b.mesh).indices.size() / 3) * b.count;
  return total;
}

// Each batch is one call however many copies it holds.
int drawCallsOf(const DrawPlan& plan) {
  return static_cast<int>(plan.scene.size() + plan.translucent.size() + plan.overlays.size());
}

}  // namespace hunt
