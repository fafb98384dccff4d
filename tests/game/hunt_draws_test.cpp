// What the window and the page are told to draw in the shipped hunt (level 6, ten animals): a small
// part of the scene's triangles in few draw calls, and every animal the player turns to, whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/startup.h"
#include "engine/render/draw_plan.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/prop_models.h"
#include "engine/terrain.h"
#include "game/progress/game_master.h"
#include "tests/support/scratch_dir.h"

namespace game {
namespace {

constexpr int kWidth = 1280, kHeight = 800;

struct Level6 {
  Level6() {
    hunt::app::StartOptions options;
    options.scene = "menu";
    options.prefs = scratch.path() / "prefs.json";
    options.log = [](std::string_view) {};
    options.diagnostics = [](std::string_view) {};
    hunt::app::Started started = hunt::app::startGame(options);
    if (!started.session) throw std::runtime_error("the game did not start: " + started.message);
    session = std::move(started.session);
    GameMaster::statics(world()).LevelNo = 6;
    if (!world().loadSceneNow("PlayGame")) throw std::runtime_error("PlayGame does not load");
    for (int i = 0; i < 3; ++i) world().step(1.0 / 60);
  }
  hunt::WorldHost& world() { return session->world(); }
  const hunt::ThreeDView& view() { return hunt::frameViewOf(world()).threeD(world()); }

  hunt::testing::ScratchDir scratch{"hunt-draws"};
  std::unique_ptr<hunt::app::GameSession> session;
};

// The triangles of the whole scene drawn as it was before anything was culled: every mesh in full
// detail, every ground whole, every prop of every scatter.
long everything(const hunt::ThreeDView& v) {
  long total = 0;
  for (const hunt::MeshRenderer* r : v.meshes) {
    std::optional<hunt::Primitive> p = r->primitive();
    if (p == hunt::Primitive::Ground) {
      const hunt::Terrain* t = r->object().getComponent<hunt::Terrain>();
      const hunt::MeshData m = t ? hunt::buildTerrain(*t) : hunt::buildHeightField(r->heightField());
      total += static_cast<long>(m.indices.size() / 3);
    } else {
      total += static_cast<long>(hunt::buildPrimitive(p.value_or(hunt::Primitive::Box)).indices.size() / 3);
    }
  }
  for (const hunt::PropScatter* s : v.scatters)
    total += static_cast<long>(hunt::propModel(s->kind, s->color, s->trunk, false).indices.size() / 3) * s->count;
  return total;
}

TEST(HuntDraws, ALevelSixFrameSendsAFractionOfTheSceneInFewDrawCalls) {
  Level6 hunt;
  const hunt::ThreeDView& v = hunt.view();
  ASSERT_TRUE(v.eye);
  hunt::MeshLibrary library;
  for (bool scope : {false, true}) {
    hunt::ThreeDView seen = v;
    if (scope) seen.eye->fieldOfView = 15;
    const hunt::DrawPlan plan = hunt::planFrame(hunt.world(), seen, kWidth, kHeight, library);
    const long all = everything(seen), sent = hunt::trianglesOf(plan, library);
    SCOPED_TRACE(scope ? "scope up" : "scope down");
    EXPECT_LT(sent * 5, all) << sent << " of " << all << " triangles sent";
    // Copies of one mesh share a draw call: far fewer calls than copies.
    EXPECT_LT(hunt::drawCallsOf(plan) * 4, static_cast<int>(plan.instances.size()))
        << hunt::drawCallsOf(plan) << " draw calls for " << plan.instances.size() << " copies";
  }
}

// The meshes of an object and all its active children, as the frame view gathers them.
void meshesOf(const hunt::SceneObject& o, std::vector<const hunt::MeshRenderer*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const hunt::MeshRenderer* r : o.getComponents<hunt::MeshRenderer>())
    if (r->enabled() && !r->overlay) out.push_back(r);
  for (const hunt::SceneObject* c : o.children()) meshesOf(*c, out);
}

TEST(HuntDraws, EveryAnimalThePlayerTurnsToIsDrawnWhole) {
  Level6 hunt;
  const hunt::ThreeDView& v = hunt.view();
  ASSERT_TRUE(v.eye && v.environment);
  hunt::MeshLibrary library;
  int animals = 0;
  for (hunt::SceneObject* animal : hunt.world().findAllWithTag("Enemy")) {
    const hunt::Vec3 to = animal->transform().position() - v.eye->position;
    if (to.length() > v.environment->fogEnd - 10) continue;
    ++animals;
    hunt::ThreeDView turned = v;
    turned.eye->rotation = hunt::Quat::lookRotation(to);
    const hunt::DrawPlan plan = hunt::planFrame(hunt.world(), turned, kWidth, kHeight, library);
    std::vector<hunt::Vec3> drawn;
    for (const auto* list : {&plan.scene, &plan.translucent})
      for (const hunt::DrawBatch& b : *list)
        for (int i = b.first; i < b.first + b.count; ++i) {
          const hunt::Instance& c = plan.instances[static_cast<size_t>(i)];
          drawn.push_back({c.model[12], c.model[13], c.model[14]});
        }
    std::vector<const hunt::MeshRenderer*> parts;
    meshesOf(*animal, parts);
    EXPECT_FALSE(parts.empty());
    for (const hunt::MeshRenderer* part : parts) {
      const hunt::Vec3 at = part->transform().position();
      const bool found =
          std::any_of(drawn.begin(), drawn.end(), [&](hunt::Vec3 d) { return hunt::nearlyEqual(d, at, 1e-4f); });
      EXPECT_TRUE(found) << animal->path() << ": " << part->object().path() << " is not drawn";
    }
  }
  EXPECT_GT(animals, 3) << "few animals within the fog to look at";
}

}  // namespace
}  // namespace game
