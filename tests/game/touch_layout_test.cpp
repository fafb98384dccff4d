// The touch controls over the shipped hunt: the scope button sat on the rifle's stock at the bottom
// right. The rifle is the gun view's picture, so it keeps its place from the middle of the screen
// as the screen widens, while the buttons keep theirs from its corner; on a small phone, a laptop
// and a wide phone the scope button now covers no part of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/engine.h"
#include "game/progress/game_master.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

using hunt::Vec2;
using hunt::Vec3;

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of points, counter-clockwise (on the screen's y-down axes: clockwise as seen).
std::vector<Vec2> hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

// How far a point lies outside a convex polygon (negative: inside, by the nearest edge).
float outside(const std::vector<Vec2>& polygon, Vec2 p) {
  bool inside = true;
  float nearest = 1e30f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    if (cross(a, b, p) < 0) inside = false;
    const Vec2 ab{b.x - a.x, b.y - a.y};
    const float len2 = std::max(ab.x * ab.x + ab.y * ab.y, 1e-12f);
    const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
    nearest = std::min(nearest, std::hypot(p.x - a.x - ab.x * t, p.y - a.y - ab.y * t));
  }
  return inside ? -nearest : nearest;
}

TEST(TouchLayout, TheScopeButtonCoversNoPartOfTheRifle) {
  for (const std::pair<int, int>& screen : {std::pair(800, 480), std::pair(1280, 800), std::pair(2400, 1080)}) {
    const int width = screen.first, height = screen.second;
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    hunt::testing::ScratchDir scratch{"hunt-touch-layout"};
    hunt::app::StartOptions start;
    start.prefs = scratch.path() / "prefs.json";
    start.log = [](std::string_view) {};
    start.displayWidth = width;
    start.displayHeight = height;
    hunt::app::Started started = hunt::app::startGame(start);
    ASSERT_TRUE(started.session) << started.message;
    hunt::WorldHost& world = started.session->world();
    GameMaster::statics(world).LevelNo = 1;
    ASSERT_TRUE(world.loadSceneNow("PlayGame"));
    for (int i = 0; i < 30; ++i) world.step(1.0 / 60);

    const hunt::SceneObject* view = world.findByPath("Player/MainCamera/GunView");
    const hunt::SceneObject* rifle = world.findByPath("Player/MainCamera/Rifle/Model");
    ASSERT_TRUE(view && rifle);
    const hunt::Camera* camera = view->getComponent<hunt::Camera>();
    ASSERT_TRUE(camera);
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * hunt::kDegToRad);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    auto onScreen = [&](Vec3 p) {
      const Vec3 local = view->transform().rotation().inverse() * (p - view->transform().position());
      return Vec2{(local.x / (local.z * tanHalf * aspect) + 1) * 0.5f * static_cast<float>(width),
                  (1 - local.y / (local.z * tanHalf)) * 0.5f * static_cast<float>(height)};
    };
    const hunt::TouchControls::Spot scope =
        hunt::TouchControls::spot(hunt::TouchControls::Control::Scope, {static_cast<float>(width), static_cast<float>(height)});

    // Every part is a unit primitive (a box or a cylinder) inside its own unit cube.
    int parts = 0;
    std::vector<const hunt::SceneObject*> todo{rifle};
    while (!todo.empty()) {
      const hunt::SceneObject* o = todo.back();
      todo.pop_back();
      for (const hunt::SceneObject* child : o->children()) todo.push_back(child);
      if (!o->getComponent<hunt::MeshRenderer>()) continue;
      ++parts;
      std::vector<Vec2> corners;
      for (int c = 0; c < 8; ++c)
        corners.push_back(onScreen(o->transform().transformPoint({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f})));
      EXPECT_GT(outside(hull(corners), scope.centre), scope.radius) << "the scope button covers the rifle's " << o->name();
    }
    EXPECT_GE(parts, 5) << "the rifle has lost its parts";
  }
}

}  // namespace
}  // namespace game
