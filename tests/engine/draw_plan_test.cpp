// What the 3D painters are told to draw: the view volume that culls, the winding that back-face
// culling relies on, the ground's patches at several strides without cracks, and a frame's plan
// (culled by view and fog, instanced, nothing near the eye left out).

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/draw_plan.h"
#include "engine/render/prop_models.h"
#include "engine/render/visibility.h"
#include "engine/terrain.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

// --- The view volume -------------------------------------------------------------------------------

Eye eyeAt(Vec3 position, float yaw = 0, float fieldOfView = 60) {
  Eye e;
  e.position = position;
  e.rotation = Quat::euler(0, yaw, 0);
  e.fieldOfView = fieldOfView;
  return e;
}

TEST(ViewVolume, SeesWhatLiesInsideTheFrustumAndShortOfTheFog) {
  // Looking along +z, 60 degrees high, square, fog ending at 400 m: at 100 m the edges stand
  // 100 tan 30 = 57.7 m to each side.
  const float edge = 100 * std::tan(30 * kDegToRad);
  const ViewVolume v(eyeAt({0, 0, 0}), 1, 400);
  struct Case {
    const char* what;
    Sphere s;
    bool seen;
  } cases[] = {
      {"ahead", {{0, 0, 50}, 1}, true},
      {"behind the eye", {{0, 0, -50}, 1}, false},
      {"beside the eye, reaching into the view", {{3, 0, 0}, 4}, true},
      {"just past the right edge", {{edge + 1.5f, 0, 100}, 1}, false},
      {"across the right edge", {{edge + 0.5f, 0, 100}, 1}, true},
      {"just past the left edge", {{-edge - 1.5f, 0, 100}, 1}, false},
      {"just above the top edge", {{0, edge + 1.5f, 100}, 1}, false},
      {"across the bottom edge", {{0, -edge - 0.5f, 100}, 1}, true},
      {"inside the fog", {{0, 0, 398}, 1}, true},
      {"across the fog's end", {{0, 0, 401}, 2}, true},
      {"past the fog's end", {{0, 0, 402}, 1}, false},
      {"nearer than the near clip", {{0, 0, 0.1f}, 0.1f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(v.sees(c.s, v.farthest()), c.seen) << c.what;

  // Boxes: the corner test keeps a box that straddles a side, and one that holds the eye.
  EXPECT_TRUE(v.sees(Box{{edge - 1, -1, 99}, {edge + 30, 1, 101}}, v.farthest()));
  EXPECT_FALSE(v.sees(Box{{edge + 1, -1, 99}, {edge + 30, 1, 101}}, v.farthest()));
  EXPECT_FALSE(v.sees(Box{{-10, -10, -30}, {10, 10, -1}}, v.farthest()));
  EXPECT_TRUE(v.sees(Box{{-500, -1, -500}, {500, 1, 500}}, v.farthest()));
  EXPECT_FALSE(v.sees(Box{{-5, -1, 405}, {5, 1, 420}}, v.farthest()));
  EXPECT_TRUE(v.sees(Box{{-5, -1, 405}, {5, 1, 420}}, v.farClip())) << "the ground reaches past the fog";
}

TEST(ViewVolume, FollowsTheEyesTurnAndAspectAndZoom) {
  const ViewVolume east(eyeAt({10, 0, 0}, 90), 1, 0);
  EXPECT_TRUE(east.sees(Sphere{{60, 0, 0}, 1}));
  EXPECT_FALSE(east.sees(Sphere{{10, 0, 50}, 1}));
  EXPECT_FALSE(east.sees(Sphere{{-40, 0, 0}, 1}));
  // A wide window sees farther to the sides than a square one.
  const Sphere aside{{80, 0, 100}, 1};
  EXPECT_FALSE(ViewVolume(eyeAt({0, 0, 0}), 1, 0).sees(aside));
  EXPECT_TRUE(ViewVolume(eyeAt({0, 0, 0}), 1.6f, 0).sees(aside));
  // Through a 15-degree scope a thing 100 m away looks as near as one 23 m away at 60 degrees.
  const ViewVolume scope(eyeAt({0, 0, 0}, 0, 15), 1.6f, 0);
  EXPECT_NEAR(scope.apparentDistance(100), 100 * std::tan(7.5f * kDegToRad) / std::tan(30 * kDegToRad), 1e-3f);
  EXPECT_FLOAT_EQ(ViewVolume(eyeAt({0, 0, 0}), 1, 0).apparentDistance(100), 100);
}

// A part of the view (the square a scope's glass shows) sees what its pixels show, and no more.
TEST(ViewVolume, APartOfTheViewSeesOnlyWhatItsPixelsShow) {
  // Square, 60 degrees: at 100 m the view spans 57.7 m each side of the middle. The part is its
  // upper right quarter.
  const float edge = 100 * std::tan(30 * kDegToRad);
  const ViewVolume whole(eyeAt({0, 0, 0}), 1, 0), part(eyeAt({0, 0, 0}), 1, 0, {0, 1, 0, 1});
  struct Case {
    const char* what;
    Vec3 at;
    bool seen;
  } cases[] = {
      {"in the quarter", {edge / 2, edge / 2, 100}, true},
      {"across its left edge, the middle line", {-0.5f, edge / 2, 100}, true},
      {"just left of it", {-1.5f, edge / 2, 100}, false},
      {"just below it", {edge / 2, -1.5f, 100}, false},
      {"across the view's own right edge", {edge + 0.5f, edge / 2, 100}, true},
      {"past the view's own top edge", {edge / 2, edge + 1.5f, 100}, false},
      {"in the lower left quarter", {-edge / 2, -edge / 2, 100}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(part.sees(Sphere{c.at, 1}), c.seen) << c.what;
    EXPECT_TRUE(!c.seen || whole.sees(Sphere{c.at, 1})) << c.what << ": the part sees what the view does not";
  }
  EXPECT_FLOAT_EQ(part.apparentDistance(100), whole.apparentDistance(100)) << "a part keeps the view's detail";
}

// --- Winding -----------------------------------------------------------------------------------------

// Every triangle of a closed mesh faces the way its vertices' normals do: outward. A terrain patch's
// skirt (upright, with the ground's normals) faces away from the patch's middle instead.
void expectWoundOutward(const MeshData& m, const char* what, std::optional<Vec3> middle = std::nullopt) {
  int wrong = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    const Vec3 face = cross(b - a, c - a);
    const float longest = std::max({(b - a).length(), (c - a).length(), (c - b).length()});
    if (face.length() < 1e-4f * longest * longest) continue;  // a pole's sliver
    const Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    const bool upright = std::abs(face.normalized().y) < 1e-3f;
    if (middle && upright) {
      const Vec3 out = (a + b + c) / 3 - *middle;
      if (dot(face, Vec3{out.x, 0, out.z}) <= 0) ++wrong;
    } else if (dot(face, n) <= 0) {
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << what << ": triangles wound inward, which back-face culling would hide";
}

TEST(Winding, ClosedMeshesFaceOutwardAtEveryDetail) {
  for (Primitive p : {Primitive::Box, Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Cone,
                      Primitive::Plane})
    for (int segments : {4, 6, 16}) expectWoundOutward(buildPrimitive(p, segments), primitiveNames());
  for (const char* kind : {"tree", "pine", "palm", "bush", "rock", "boulder", "grass", "cactus", "snowdrift"})
    for (bool far : {false, true}) expectWoundOutward(propModel(kind, {1, 1, 1, 1}, {1, 1, 1, 1}, far), kind);
  HeightField hills;
  hills.hills = 20;
  expectWoundOutward(buildHeightField(hills), "height field");
}

// The props stand on the ground: a face looking down from where a part meets the ground is never
// seen, and grass sends it by the thousand. One a little above the ground (a pine's lowest cone)
// shows to an eye beneath it and stays.
TEST(Winding, PropsSendNoFaceLookingDownIntoTheGround) {
  for (const char* kind : {"tree", "pine", "palm", "bush", "rock", "boulder", "grass", "cactus", "snowdrift"})
    for (bool far : {false, true}) {
      const MeshData m = propModel(kind, {1, 1, 1, 1}, {1, 1, 1, 1}, far);
      int hidden = 0, raised = 0;
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const Vec3 face = cross(b - a, c - a);
        if (face.length() < 1e-8f || face.normalized().y > -0.99f) continue;
        (std::max({a.y, b.y, c.y}) <= 0.01f ? hidden : raised) += 1;
      }
      EXPECT_EQ(hidden, 0) << kind << (far ? " (far)" : "") << ": faces looking down into the ground";
      if (std::string(kind) == "pine") {
        EXPECT_GT(raised, 0) << "the pine's cones show their undersides";
      }
    }
}

// --- Terrain patches ---------------------------------------------------------------------------------

struct HillyTerrain {
  HillyTerrain() {
    t.addScene("S", R"({"objects": [{"name": "Land", "position": [0, 0, 0], "components": [{"type": "Terrain",
        "fields": {"size": 320, "resolution": 40, "roll": 4, "seed": 3,
                   "features": [{"from": [-60, 20], "to": [80, -10], "radius": 25, "height": 14},
                                {"from": [40, 90], "radius": 30, "height": -9}]}}]}]})");
    t.startOrThrow("the terrain scene");
    terrain = &t.component<Terrain>("Land");
  }
  testing::TestWorld t;
  const Terrain* terrain = nullptr;
};

TEST(TerrainPatches, KeepTheGridsHeightsAndFaceUpAndOutward) {
  HillyTerrain h;
  const Terrain::Grid& g = h.terrain->grid();
  for (int stride : {1, 2, 4}) {
    // A patch at the grid's far corner is cut short (40 cells is not a multiple of 16).
    for (auto [i0, j0] : {std::pair{0, 0}, std::pair{16, 16}, std::pair{32, 32}}) {
      SCOPED_TRACE("stride " + std::to_string(stride) + " at " + std::to_string(i0) + ", " + std::to_string(j0));
      const MeshData m = buildTerrainPatch(*h.terrain, i0, j0, kPatchCells, stride);
      const float mid = static_cast<float>(std::min(g.n, i0 + kPatchCells) + i0) * 0.5f;
      expectWoundOutward(m, "terrain patch", Vec3{-g.half + g.step * mid, 0, -g.half + g.step * mid});
      float minX = 1e9f, maxX = -1e9f;
      for (const Vec3& p : m.positions) {
        const float fi = (p.x + g.half) / g.step, fj = (p.z + g.half) / g.step;
        const int i = static_cast<int>(std::lround(fi)), j = static_cast<int>(std::lround(fj));
        ASSERT_NEAR(fi, static_cast<float>(i), 1e-3f) << "a vertex off the grid";
        ASSERT_NEAR(fj, static_cast<float>(j), 1e-3f);
        // On the ground, or below it on the skirt; never above.
        EXPECT_LE(p.y, g.at(i, j) + 1e-4f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
      }
      // The patch spans its cells, and no more.
      EXPECT_NEAR(minX, -g.half + g.step * static_cast<float>(i0), 1e-3f);
      EXPECT_NEAR(maxX, -g.half + g.step * static_cast<float>(std::min(g.n, i0 + kPatchCells)), 1e-3f);
    }
  }
}

// Where two neighbouring patches of different strides meet, the higher edge's skirt reaches down to
// the lower edge all along it: no sky shows through the seam.
TEST(TerrainPatches, NeighboursOfAnyStrideLeaveNoCrack) {
  HillyTerrain h;
  const Terrain::Grid& g = h.terrain->grid();
  // The seam between the patches at i = 0..16 and 16..32 (j = 16..32), the line x = x16.
  const int seam = 16, j0 = 16, j1 = 32;
  const float x = -g.half + g.step * seam;
  for (int fine : {1, 2}) {
    for (int coarse : {2, 4}) {
      if (coarse <= fine) continue;
      const MeshData left = buildTerrainPatch(*h.terrain, 0, j0, kPatchCells, fine);
      const MeshData right = buildTerrainPatch(*h.terrain, seam, j0, kPatchCells, coarse);
      // Each patch's surface and skirt bottom along the seam, as piecewise-linear lines in z.
      auto lines = [&](const MeshData& m) {
        std::map<float, std::pair<float, float>> at;  // z -> (top, bottom)
        for (const Vec3& p : m.positions)
          if (std::abs(p.x - x) < 1e-3f) {
            auto [it, fresh] = at.try_emplace(p.z, p.y, p.y);
            it->second = {std::max(it->second.first, p.y), std::min(it->second.second, p.y)};
          }
        return at;
      };
      const auto a = lines(left), b = lines(right);
      auto sample = [](const std::map<float, std::pair<float, float>>& l, float z, bool top) {
        auto hi = l.lower_bound(z - 1e-4f);
        if (hi == l.end()) hi = std::prev(hi);
        auto lo = hi == l.begin() ? hi : std::prev(hi);
        if (std::abs(hi->first - z) < 1e-3f) lo = hi;
        const float t = hi->first == lo->first ? 0 : (z - lo->first) / (hi->first - lo->first);
        const float ya = top ? lo->second.first : lo->second.second, yb = top ? hi->second.first : hi->second.second;
        return ya + (yb - ya) * t;
      };
      for (int j = j0; j <= j1; ++j) {
        const float z = -g.half + g.step * static_cast<float>(j);
        const float topA = sample(a, z, true), topB = sample(b, z, true);
        const float bottom = topA > topB ? sample(a, z, false) : sample(b, z, false);
        EXPECT_LE(bottom, std::min(topA, topB) + 1e-3f)
            << "strides " << fine << " and " << coarse << ": a crack at grid row " << j;
      }
    }
  }
}

// --- A frame's plan ------------------------------------------------------------------------------------

struct PlannedScene {
  explicit PlannedScene(const std::string& objects) {
    t.addScene("S", R"({"objects": [{"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0],
        "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "Air", "components": [{"type": "Environment", "fields": {"fogStart": 50, "fogEnd": 200}}]})" +
               objects + "]}");
    t.startOrThrow("the plan scene");
    t.frames(1);
  }
  DrawPlan plan(int width = 1280, int height = 800, ViewPart part = {}) {
    return planFrame(*t.world, frameViewOf(*t.world).threeD(*t.world), width, height, library, part);
  }
  // Where the plan's copies stand.
  static std::vector<Vec3> positions(const DrawPlan& p, const std::vector<DrawBatch>& batches) {
    std::vector<Vec3> out;
    for (const DrawBatch& b : batches)
      for (int i = b.first; i < b.first + b.count; ++i) {
        const Instance& c = p.instances[static_cast<size_t>(i)];
        out.push_back({c.model[12], c.model[13], c.model[14]});
      }
    return out;
  }
  static bool has(const std::vector<Vec3>& list, Vec3 p) {
    for (Vec3 q : list)
      if (nearlyEqual(q, p, 1e-3f)) return true;
    return false;
  }
  testing::TestWorld t;
  MeshLibrary library;
};

std::string box(const std::string& name, Vec3 at, const std::string& mesh = "box", float alpha = 1) {
  return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
         ", " + std::to_string(at.z) + R"(], "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" + mesh +
         R"(", "color": [0.5, 0.5, 0.5, )" + std::to_string(alpha) + "]}}]}";
}

TEST(DrawPlan, DrawsWhatTheEyeSeesAndNothingTheFogHides) {
  PlannedScene s(box("Ahead", {0, 1, 20}) + box("Behind", {0, 1, -20}) + box("PastTheFog", {0, 0.5f, 230}) +
                 box("TallPastTheFog", {0, 30, 240}) + box("InTheFog", {0, 1, 190}) + box("FarRight", {200, 1, 20}) + box("Sign", {3, 1, 15}, "plane") +
                 box("Glow", {-2, 1, 12}, "sphere", 0.5f));
  const DrawPlan p = s.plan();
  auto seen = PlannedScene::positions(p, p.scene);
  const auto glow = PlannedScene::positions(p, p.translucent);
  seen.insert(seen.end(), glow.begin(), glow.end());
  EXPECT_TRUE(PlannedScene::has(seen, {0, 1, 20}));
  EXPECT_TRUE(PlannedScene::has(seen, {0, 1, 190}));
  EXPECT_TRUE(PlannedScene::has(seen, {3, 1, 15}));
  EXPECT_TRUE(PlannedScene::has(seen, {-2, 1, 12}));
  EXPECT_FALSE(PlannedScene::has(seen, {0, 1, -20})) << "behind the eye";
  EXPECT_FALSE(PlannedScene::has(seen, {0, 0.5f, 230})) << "past the fog's end, below the horizon";
  EXPECT_TRUE(PlannedScene::has(seen, {0, 30, 240})) << "past the fog's end, outlined against the sky";
  EXPECT_FALSE(PlannedScene::has(seen, {200, 1, 20})) << "outside the view";
  ASSERT_FALSE(p.scene.empty());
  // The open plane shows both faces; the translucent glow is drawn apart, over what it lets through.
  for (const DrawBatch& b : p.scene) EXPECT_EQ(b.cullBackFaces, b.mesh->ints[0] != static_cast<int>(Primitive::Plane));
  ASSERT_EQ(p.translucent.size(), 1u);
  EXPECT_EQ(p.instances[static_cast<size_t>(p.translucent[0].first)].color[3], 0.5f);
  for (const DrawBatch& b : p.scene) EXPECT_EQ(p.instances[static_cast<size_t>(b.first)].color[3], 1.0f);
}

// The plan of a part of the screen is the whole plan less what lies wholly outside the part: the same
// meshes at the same detail, in the same order, so its pixels come out as the whole frame's.
TEST(DrawPlan, APartsPlanIsTheWholePlanLessWhatLiesOutsideIt) {
  std::string row;
  for (int i = 0; i < 24; ++i)
    row += box("Post" + std::to_string(i), {static_cast<float>(i) * 4 - 46, 1, 40}, i % 3 ? "box" : "sphere",
               i % 4 ? 1 : 0.5f);
  PlannedScene s(row);
  // The middle third across, all the way up: at 40 m and a 1.6 aspect it spans about 12 m.
  const DrawPlan whole = s.plan(), middle = s.plan(1280, 800, {-1.0f / 3, 1.0f / 3, -1, 1});
  auto drawn = [](const DrawPlan& p) {
    std::vector<std::pair<const MeshKey*, Vec3>> out;
    for (const auto* list : {&p.scene, &p.translucent})
      for (const DrawBatch& b : *list)
        for (int i = b.first; i < b.first + b.count; ++i) {
          const Instance& c = p.instances[static_cast<size_t>(i)];
          out.push_back({b.mesh, {c.model[12], c.model[13], c.model[14]}});
        }
    return out;
  };
  const auto all = drawn(whole), part = drawn(middle);
  std::vector<std::pair<const MeshKey*, Vec3>> kept;
  for (const auto& d : all)
    if (std::abs(d.second.x) < 12) kept.push_back(d);
  ASSERT_EQ(part.size(), kept.size()) << "the part drops what it shows or keeps what lies outside";
  for (size_t i = 0; i < part.size(); ++i) {
    EXPECT_EQ(part[i].first, kept[i].first) << "copy " << i << ": another mesh or detail";
    EXPECT_TRUE(nearlyEqual(part[i].second, kept[i].second, 1e-4f)) << "copy " << i << ": out of order";
  }
  EXPECT_LT(part.size(), all.size());
  EXPECT_GT(part.size(), 4u);
}

// Where the 2D layer lets the scene through holds for the frame that said it; rectangles that meet
// are joined (each is painted on its own, and a pixel painted twice would blend its glows twice).
TEST(FrameView, TheSceneShowsOnlyWhereTheFrameSaysAndOnlyInThatFrame) {
  PlannedScene s("");
  World& world = *s.t.world;
  FrameView& view = frameViewOf(world);
  EXPECT_TRUE(view.threeD(world).shownIn.empty()) << "nothing said: the scene shows everywhere";
  s.t.frames(1);
  view.showSceneOnlyIn(world, {0, 0, 1280, 84});
  view.showSceneOnlyIn(world, {300, 90, 600, 600});
  view.showSceneOnlyIn(world, {800, 400, 200, 200});  // meets the square
  view.showSceneOnlyIn(world, {10, 10, 0, 5});        // empty
  EXPECT_EQ(view.threeD(world).shownIn, (std::vector<Rect>{{0, 0, 1280, 84}, {300, 90, 700, 600}}));
  s.t.frames(1);
  EXPECT_TRUE(view.threeD(world).shownIn.empty()) << "held past its frame";
  s.t.frames(1);
  view.showSceneOnlyIn(world, {0, 0, 1280, 84});
  view.showSceneOnlyIn(world, {300, 90, 600, 600});
  view.showSceneOnlyIn(world, {250, 80, 60, 20});  // meets both: all three become one
  EXPECT_EQ(view.threeD(world).shownIn, (std::vector<Rect>{{0, 0, 1280, 690}}));
}

TEST(DrawPlan, PaintsEveryCopyOfAMeshInOneBatch) {
  std::string row;
  for (int i = 0; i < 40; ++i) row += box("Post" + std::to_string(i), {static_cast<float>(i % 8) - 4, 1, 30.0f + i});
  PlannedScene s(row);
  const DrawPlan p = s.plan();
  ASSERT_EQ(p.scene.size(), 1u) << "forty boxes alike, one draw call";
  EXPECT_EQ(p.scene[0].count, 40);
}

// Props near the eye and in its view are all drawn; the ones behind it are not; far ones take the
// coarse model. Only grass thins out, and never near the eye.
TEST(DrawPlan, KeepsEveryPropInViewAndDropsTheOnesBehind) {
  for (const char* kind : {"rock", "grass"}) {
    SCOPED_TRACE(kind);
    PlannedScene s(std::string(R"(, {"name": "Field", "components": [{"type": "PropScatter", "fields": {"kind": ")") +
                   kind + R"(", "count": 2000, "innerRadius": 0, "outerRadius": 150, "seed": 5}}]})");
    const DrawPlan p = s.plan();
    const auto seen = PlannedScene::positions(p, p.scene);
    const PropScatter& scatter = s.t.component<PropScatter>("Field");
    const ViewVolume v(*frameViewOf(*s.t.world).threeD(*s.t.world).eye, 1.6f, 200);
    int expected = 0, missing = 0, behind = 0;
    for (const PropPlacement& place : scatter.placements()) {
      const bool drawn = PlannedScene::has(seen, place.position);
      // Well inside the view (its foot 3 m inside every side) and within 60 m.
      if (v.sees(Sphere{place.position, -3.0f}, 60)) {
        ++expected;
        if (!drawn) ++missing;
      }
      if (place.position.z < -8 && drawn) ++behind;
    }
    EXPECT_GT(expected, 20);
    EXPECT_EQ(missing, 0) << "props near the eye and in its view left out";
    EXPECT_EQ(behind, 0) << "props behind the eye drawn";
    EXPECT_LE(p.scene.size(), 2u) << "one batch per level of detail";
    int far = 0;
    for (const DrawBatch& b : p.scene) far += b.mesh->ints[0] == 1 ? b.count : 0;
    EXPECT_GT(far, 0) << "nothing took the coarse model";
  }
}

}  // namespace
}  // namespace hunt
