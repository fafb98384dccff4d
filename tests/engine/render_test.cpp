// What a renderer reads from the world: primitive meshes, scattered scenery, gaits, the environment
// of a place, and where the engine UI's buttons lie on the screen.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/host_access.h"
#include "engine/engine.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

TEST(PrimitiveMeshes, AreUnitSizedClosedTrianglesWithUnitNormals) {
  struct Case {
    const char* name;
    Vec3 extent;  // full size along x, y, z
  };
  for (Case c : {Case{"box", {1, 1, 1}}, Case{"sphere", {1, 1, 1}}, Case{"capsule", {1, 2, 1}},
                 Case{"cylinder", {1, 1, 1}}, Case{"cone", {1, 1, 1}}, Case{"plane", {1, 0, 1}}}) {
    SCOPED_TRACE(c.name);
    std::optional<Primitive> p = primitiveNamed(c.name);
    ASSERT_TRUE(p);
    MeshData m = buildPrimitive(*p);
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.shades.size(), m.positions.size());
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < m.positions.size(); ++i) {
      Vec3 v = m.positions[i];
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      EXPECT_NEAR(m.normals[i].length(), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(hi.x - lo.x, c.extent.x, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, c.extent.y, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, c.extent.z, 1e-3f);
    // Centred on the object's origin, so its scale sizes it about its position.
    EXPECT_NEAR(hi.y + lo.y, 0.0f, 1e-3f);
  }
  EXPECT_FALSE(primitiveNamed("pyramid"));
}

TEST(HeightField, StaysFlatWhereTheHuntIsWalkedAndRisesIntoHillsBeyond) {
  HeightField f;
  f.hills = 30;
  f.flatRadius = 110;
  for (float r : {0.0f, 40.0f, 60.0f, 109.0f}) EXPECT_EQ(f.heightAt(r * 0.6f, r * 0.8f), 0.0f) << "at " << r << " m";
  float highest = 0;
  for (float x = -500; x <= 500; x += 10)
    for (float z = -500; z <= 500; z += 10) highest = std::max(highest, f.heightAt(x, z));
  EXPECT_GT(highest, 10.0f) << "no hills towards the edge of the land";
  EXPECT_LE(highest, 30.0f);
  MeshData m = buildHeightField(f);
  EXPECT_EQ(m.positions.size(), static_cast<size_t>((f.resolution + 1) * (f.resolution + 1)));
}

TEST(PropScatter, PutsTheSamePropsInsideItsRingEveryTime) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [{"name": "Trees", "position": [2000, 0, 0], "components": [{"type": "PropScatter",
      "fields": {"kind": "pine", "count": 400, "innerRadius": 70, "outerRadius": 450, "minScale": 0.5, "maxScale": 2}}]}]})");
  ASSERT_TRUE(t.start());
  const PropScatter& s = t.component<PropScatter>("Trees");
  std::vector<PropPlacement> a = s.placements(), b = s.placements();
  ASSERT_EQ(a.size(), 400u);
  int outerHalf = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    float r = std::hypot(a[i].position.x - 2000, a[i].position.z);
    EXPECT_GE(r, 70 - 1e-3f);
    EXPECT_LE(r, 450 + 1e-3f);
    EXPECT_GE(a[i].scale, 0.5f);
    EXPECT_LE(a[i].scale, 2.0f);
    EXPECT_EQ(a[i].position, b[i].position);
    outerHalf += r > std::sqrt((70.0f * 70 + 450.0f * 450) / 2) ? 1 : 0;
  }
  // Spread by area, not bunched in the middle: about half lie in the outer half of the ring's area.
  EXPECT_NEAR(outerHalf, 200, 50);
}

TEST(LimbSwing, SwingsWhileTheAnimalWalksAndRestsWhenItStops) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [{"name": "Animal", "children": [{"name": "Leg", "position": [0, 0.5, 0],
      "components": [{"type": "LimbSwing", "fields": {"angle": 30, "stride": 1}}]}]}]})");
  t.drawn = true;
  ASSERT_TRUE(t.start());
  SceneObject& animal = t.object("Animal");
  SceneObject& leg = t.object("Animal/Leg");
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    animal.transform().setPosition(animal.transform().position() + Vec3{0, 0, 0.05f});
    t.frames(1);
    float pitch = leg.transform().localEulerAngles().x;
    widest = std::max(widest, std::min(pitch, 360 - pitch));
  }
  EXPECT_GT(widest, 15.0f) << "the leg hardly moved while the animal walked 3 m";
  EXPECT_LE(widest, 30.5f);
  EXPECT_NEAR(t.component<LimbSwing>("Animal/Leg").cycles(), 3.0, 0.05);
  t.frames(60);
  float pitch = leg.transform().localEulerAngles().x;
  EXPECT_LT(std::min(pitch, 360 - pitch), 1.0f) << "the leg kept swinging after the animal stopped";
  EXPECT_EQ(leg.transform().localPosition(), (Vec3{0, 0.5f, 0}));
}

// Headless, nobody sees a limb: it keeps its pose and nothing is written below a walking animal.
TEST(LimbSwing, RestsInAWorldThatNobodyDraws) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [{"name": "Animal", "children": [{"name": "Leg", "position": [0, 0.5, 0],
      "components": [{"type": "LimbSwing", "fields": {"angle": 30, "bob": 0.1, "stride": 1}}]}]}]})");
  ASSERT_TRUE(t.start());
  SceneObject& animal = t.object("Animal");
  SceneObject& leg = t.object("Animal/Leg");
  const std::uint64_t written = leg.transform().localVersion();
  for (int i = 0; i < 30; ++i) {
    animal.transform().setPosition(animal.transform().position() + Vec3{0, 0, 0.05f});
    t.frames(1);
  }
  EXPECT_EQ(leg.transform().localVersion(), written);
  EXPECT_EQ(leg.transform().localPosition(), (Vec3{0, 0.5f, 0}));
}

// A dead body falls over time into its lying pose, not in one frame; a hit's flinch comes back to rest.
TEST(PoseMotion, ABodyFallsOverTimeAndAFlinchEasesBack) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [
      {"name": "Dead", "children": [{"name": "Model", "rotation": [0, 0, 90], "position": [0.5, 0, 0],
        "components": [{"type": "FallOver", "fields": {"toRotation": [0, 0, 90], "toPosition": [0.5, 0, 0],
                                                        "duration": 0.7, "playOnStart": true}}]}]},
      {"name": "Live", "children": [{"name": "Model", "components": [{"type": "Flinch"}]}]}]})");
  ASSERT_TRUE(t.start());
  Transform& lying = t.object("Dead/Model").transform();
  std::vector<float> rolls;
  for (int i = 0; i < 12; ++i) {
    t.frames(1, 0.1);
    rolls.push_back(lying.localEulerAngles().z);
  }
  EXPECT_LT(rolls[1], 30) << "the body was already lying a fifth of a second after it appeared";
  EXPECT_GT(rolls[4], rolls[1]) << "the fall does not go on";
  EXPECT_NEAR(rolls.back(), 90, 0.5) << "the body does not end lying on its side";
  EXPECT_TRUE(t.component<FallOver>("Dead/Model").started());

  Flinch& flinch = t.component<Flinch>("Live/Model");
  flinch.play({0, 0, 1});
  t.frames(1, 0.05);
  EXPECT_GT(t.object("Live/Model").transform().localPosition().z, 0.05f) << "a hit from behind does not push it on";
  t.frames(10, 0.05);
  EXPECT_FALSE(flinch.playing());
  EXPECT_EQ(t.object("Live/Model").transform().localPosition(), (Vec3{0, 0, 0})) << "the flinch did not come back to rest";
}

// A puff of several meshes: each fades from its own colour, the whole grows, and it is gone at its end.
TEST(PoseMotion, ABurstFadesEachMeshFromItsOwnColourAndGoes) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [{"name": "Puff", "components": [
      {"type": "Burst", "fields": {"growTo": 3, "duration": 0.4}},
      {"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [1, 0, 0, 1]}}],
    "children": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [0, 1, 0, 0.5]}}],
                  "children": [{"name": "B", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [0, 0, 1, 1]}}]}]},
                 {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "color": [1, 1, 0, 1]}}]}]}]})");
  ASSERT_TRUE(t.start());
  t.frames(1, 0.1);  // a quarter of its life: alpha at three quarters of where it began
  struct Part {
    const char* path;
    Color colour;
  };
  for (const Part& p : {Part{"Puff", {1, 0, 0, 0.75f}}, Part{"Puff/A", {0, 1, 0, 0.375f}},
                        Part{"Puff/A/B", {0, 0, 1, 0.75f}}, Part{"Puff/C", {1, 1, 0, 0.75f}}}) {
    const Color c = t.component<MeshRenderer>(p.path).color;
    EXPECT_FLOAT_EQ(c.r, p.colour.r) << p.path;
    EXPECT_FLOAT_EQ(c.g, p.colour.g) << p.path;
    EXPECT_FLOAT_EQ(c.b, p.colour.b) << p.path;
    EXPECT_NEAR(c.a, p.colour.a, 1e-4) << p.path;
  }
  EXPECT_GT(t.object("Puff").transform().localScale().x, 1.5f) << "the puff does not grow";
  t.frames(4, 0.1);
  EXPECT_EQ(t.world->findByPath("Puff"), nullptr) << "the puff outlived its duration";
}

// The limb remembers its root; taken to another animal it must walk with that one.
TEST(LimbSwing, FollowsTheNewRootAfterItsParentChanges) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [{"name": "New"}, {"name": "Old", "children": [{"name": "Hip", "children": [
      {"name": "Leg", "components": [{"type": "LimbSwing", "fields": {"stride": 1}}]}]}]}]})");
  t.drawn = true;
  ASSERT_TRUE(t.start());
  auto& swing = t.component<LimbSwing>("Old/Hip/Leg");
  SceneObject &oldRoot = t.object("Old"), &newRoot = t.object("New"), &hip = t.object("Old/Hip");
  auto walk = [&](SceneObject& walker) {
    for (int i = 0; i < 20; ++i) {
      walker.transform().setPosition(walker.transform().position() + Vec3{0, 0, 0.05f});
      t.frames(1);
    }
  };
  walk(oldRoot);
  double afterOld = swing.cycles();
  EXPECT_NEAR(afterOld, 1.0, 0.05) << "the leg did not walk with its first root";
  // Side by side, so that the change of root is no jump.
  newRoot.transform().setPosition(oldRoot.transform().position());
  hip.setParent(&newRoot);
  t.frames(1);
  walk(oldRoot);
  EXPECT_NEAR(swing.cycles(), afterOld, 0.05) << "the leg still walks with the root it left";
  walk(newRoot);
  EXPECT_NEAR(swing.cycles(), afterOld + 1.0, 0.05) << "the leg does not walk with its new root";
}

TEST(Environment, IsThatOfTheRegionTheCameraStandsIn) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [
      {"name": "Jungle", "components": [{"type": "Environment", "fields": {"min": [-500, -100, -500], "max": [500, 600, 500], "fogEnd": 300}}]},
      {"name": "Desert", "components": [{"type": "Environment", "fields": {"min": [1500, -100, -500], "max": [2500, 600, 500], "fogEnd": 700}}]}]})");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(Environment::at(*t.world, {2010, 1.6f, 5})->fogEnd, 700);
  EXPECT_EQ(Environment::at(*t.world, {-60, 1.6f, 0})->fogEnd, 300);
  // Between regions: the first one rather than none.
  EXPECT_EQ(Environment::at(*t.world, {1000, 1.6f, 0})->fogEnd, 300);
  t.object("Jungle").setActive(false);
  EXPECT_EQ(Environment::at(*t.world, {-60, 1.6f, 0})->fogEnd, 700);
}

TEST(UiLayout, APointerPressesTheTopmostClickableButtonAtTheScaledDesignRectangle) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [
      {"name": "Under", "components": [{"type": "Button", "fields": {"rect": [440, 300, 400, 200]}}]},
      {"name": "Over", "components": [{"type": "Button", "fields": {"rect": [490, 350, 300, 64]}}]},
      {"name": "Locked", "components": [{"type": "Button", "fields": {"rect": [0, 0, 100, 100], "interactable": false}}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Button", "fields": {"rect": [1100, 0, 180, 100]}},
                                                         {"type": "Panel", "fields": {"rect": [0, 0, 10, 10]}}]}]})");
  ASSERT_TRUE(t.start());
  Display& d = displayOf(*t.world);
  d.width = 1920;
  d.height = 1080;  // 1.5 x 1.35 the design space
  FrameView& view = frameViewOf(*t.world);
  auto at = [&](float x, float y) -> std::string {
    view.rebuild(*t.world);
    Button* b = view.buttonAt({x, y});
    return b ? b->object().name() : "(none)";
  };
  EXPECT_EQ(at(640 * 1.5f, 380 * 1.35f), "Over");
  EXPECT_EQ(at(450 * 1.5f, 310 * 1.35f), "Under");
  EXPECT_EQ(at(640, 380), "(none)") << "a design-space point read as pixels";
  EXPECT_EQ(at(50, 50), "(none)") << "a button that is not interactable took the press";
  EXPECT_EQ(at(1800, 50), "(none)") << "an inactive button took the press";
  EXPECT_FALSE(view.panelShown());
  t.object("Hidden").setActive(true);
  EXPECT_EQ(at(1800, 50), "Hidden");
  EXPECT_TRUE(view.panelShown());
}

// On a screen of another shape than the design's, an anchored element keeps its shape (scaled by
// the smaller factor, as text is on a wide screen) and its distance from its point of the screen; a
// press lands where it is drawn. At the design's own shape every anchor is the plain stretch.
TEST(UiLayout, AnAnchoredElementKeepsItsShapeAndItsPlaceOnEveryScreen) {
  struct Case {
    const char* anchor;
    int width, height;
    Rect drawn;
  };
  // The button: 100 x 50 design units, 20 from the left and 30 from the top of the design space.
  const Case cases[] = {
      {"stretch", 2400, 1080, {37.5f, 40.5f, 187.5f, 67.5f}},
      {"top-left", 2400, 1080, {27, 40.5f, 135, 67.5f}},
      {"top", 2400, 1080, {1200 - 620 * 1.35f, 40.5f, 135, 67.5f}},
      {"top-right", 2400, 1080, {2400 - 1260 * 1.35f, 40.5f, 135, 67.5f}},
      {"center", 2400, 1080, {1200 - 620 * 1.35f, 540 - 370 * 1.35f, 135, 67.5f}},
      {"bottom-right", 2400, 1080, {2400 - 1260 * 1.35f, 1080 - 770 * 1.35f, 135, 67.5f}},
      // A screen narrower than the design: the width's factor, and the bottom edge held.
      {"bottom-left", 640, 600, {10, 600 - 770 * 0.5f, 50, 25}},
      {"right", 640, 600, {640 - 1260 * 0.5f, 300 - 370 * 0.5f, 50, 25}},
      {"center", 1280, 800, {20, 30, 100, 50}},
      {"bottom-right", 640, 400, {10, 15, 50, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.anchor) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
    testing::TestWorld t;
    t.addScene("S", std::string(R"({"objects": [{"name": "B", "components": [{"type": "Button", "fields": {
        "rect": [20, 30, 100, 50], "text": "Go", "anchor": ")") + c.anchor + R"("}}]}]})");
    ASSERT_TRUE(t.start());
    displayOf(*t.world).width = c.width;
    displayOf(*t.world).height = c.height;
    t.frames(1);
    const FrameView& view = frameViewOf(*t.world).settled(*t.world);
    auto face = std::find_if(view.draws().begin(), view.draws().end(), [](const Draw2D& d) { return d.button.get() != nullptr; });
    ASSERT_NE(face, view.draws().end());
    EXPECT_NEAR(face->rect.x, c.drawn.x, 0.01f);
    EXPECT_NEAR(face->rect.y, c.drawn.y, 0.01f);
    EXPECT_NEAR(face->rect.width, c.drawn.width, 0.01f);
    EXPECT_NEAR(face->rect.height, c.drawn.height, 0.01f);
    const Vec2 middle{c.drawn.x + c.drawn.width / 2, c.drawn.y + c.drawn.height / 2};
    EXPECT_TRUE(view.buttonAt(middle)) << "a press on the middle of the drawn button missed it";
    EXPECT_FALSE(view.buttonAt({c.drawn.x + c.drawn.width + 2, middle.y})) << "a press beside it took it";
  }
}

TEST(UiLayout, AnAnchorOfNoKnownNameFailsTheLoadNamingTheField) {
  testing::TestWorld t;
  t.addScene("S", R"({"objects": [{"name": "B", "components": [{"type": "Label", "fields": {"anchor": "top-centre"}}]}]})");
  EXPECT_FALSE(t.start());
  ASSERT_FALSE(t.diagnostics.empty());
  EXPECT_NE(t.diagnostics[0].find("object B, field Label.anchor"), std::string::npos) << t.diagnostics[0];
  EXPECT_NE(t.diagnostics[0].find("\"top-left\""), std::string::npos) << "the message does not list the anchors: "
                                                                       << t.diagnostics[0];
}

// A headless frame writes down only what clicks reach; the rest of its picture is built when asked
// for. Side by side with a drawn twin, it clicks, takes shortcuts, says a missing picture and lists
// its picture exactly as the drawn one.
TEST(FrameView, AHeadlessFrameClicksAndShowsWhatADrawnOneDoes) {
  const char* scene = R"({"objects": [
      {"name": "Clicked", "active": false},
      {"name": "Under", "components": [{"type": "Button", "fields": {"rect": [100, 300, 300, 100], "text": "Under",
          "onClick": [{"target": "Clicked", "setActive": true}]}}]},
      {"name": "Cover", "components": [{"type": "Panel", "fields": {"rect": [250, 250, 400, 300], "title": "Paused"}},
                                       {"type": "Label", "fields": {"rect": [250, 450, 400, 50], "text": "words"}}]},
      {"name": "Go", "components": [{"type": "Button", "fields": {"rect": [700, 100, 200, 80], "text": "Go", "shortcut": "P",
          "onClick": [{"target": "Clicked", "setActive": true}]}},
                                    {"type": "Image", "fields": {"rect": [700, 200, 50, 50], "texture": "nowhere"}}]}]})";
  struct Twin {
    testing::TestWorld t;
    explicit Twin(bool drawn, const char* json) {
      t.addScene("S", json);
      t.drawn = drawn;
      t.beforeFirstScene = [](WorldHost& w) {
        w.addSystem(std::make_unique<TextureLibrary>([](std::string_view) { return false; }));
        displayOf(w).width = 1280;  // the design space: points below are design pixels
        displayOf(w).height = 800;
      };
      if (!t.start()) throw std::runtime_error("the frame view scene did not load");
    }
    InputDriver& input() { return t.world->input().driver(); }
    // Whether a click reached a button since the last ask.
    bool clicked() {
      SceneObject& o = t.object("Clicked");
      const bool was = o.activeSelf();
      o.setActive(false);
      return was;
    }
    std::vector<std::string> picture() {
      std::vector<std::string> out;
      for (const Draw2D& d : frameViewOf(*t.world).settled(*t.world).draws()) {
        const SceneObject* by = d.button ? &d.button->object() : nullptr;
        out.push_back(std::to_string(static_cast<int>(d.kind)) + " " + std::to_string(d.rect.x) + "," +
                      std::to_string(d.rect.y) + "," + std::to_string(d.rect.width) + "," + std::to_string(d.rect.height) +
                      " " + std::to_string(d.color.a) + " " + d.text + d.texture + (d.takesClicks ? " takes" : "") +
                      (by ? " " + by->name() : ""));
      }
      return out;
    }
  };
  Twin drawn(true, scene), headless(false, scene);
  auto both = [&](const std::function<void(Twin&)>& step) {
    step(drawn);
    step(headless);
  };
  auto sameClick = [&](const char* what) {
    const bool a = drawn.clicked(), b = headless.clicked();
    EXPECT_EQ(a, b) << what;
    return a;
  };

  both([](Twin& w) { w.t.frames(1); });
  EXPECT_EQ(headless.picture(), drawn.picture());
  EXPECT_EQ(headless.t.diagnostics, drawn.t.diagnostics);
  EXPECT_EQ(headless.t.diagnostics.size(), 1u) << "the missing picture is said once, at its first frame";

  struct Press {
    const char* what;
    Vec2 at;
    bool clicks;
  };
  for (const Press& p : {Press{"the middle of Go", {800, 140}, true},
                         Press{"Under where the panel covers it", {300, 350}, false},
                         Press{"Under clear of the panel", {150, 350}, true}, Press{"nothing", {50, 700}, false}}) {
    both([&](Twin& w) {
      w.input().setPointer(p.at);
      w.input().setPointerDown(true);
      w.t.frames(1);
      w.input().setPointerDown(false);
      w.t.frames(1);
    });
    EXPECT_EQ(sameClick(p.what), p.clicks) << p.what;
  }

  both([](Twin& w) {
    w.input().tap("P");
    w.t.frames(1);
  });
  EXPECT_TRUE(sameClick("the shortcut of Go"));

  // Between frames the button moves under the pointer: a press in the next frame lands where the
  // last frame showed it, so only the tap after that frame clicks it.
  both([](Twin& w) {
    w.t.component<Button>("Go").rect = {0, 600, 200, 80};
    w.input().setPointer({100, 640});
    w.input().tapPointer();
    w.t.frames(2);
  });
  EXPECT_FALSE(sameClick("a press where the last frame showed no button"));
  both([](Twin& w) {
    w.input().tapPointer();
    w.t.frames(2);
  });
  EXPECT_TRUE(sameClick("a press on the button where the last frame showed it"));
  EXPECT_EQ(headless.picture(), drawn.picture());
  // The panel closes: the picture of the next frame has no panel, and the touch of Under reaches it.
  both([](Twin& w) {
    w.t.object("Cover").setActive(false);
    w.t.frames(1);
  });
  EXPECT_FALSE(frameViewOf(*headless.t.world).panelShown());
  EXPECT_EQ(headless.picture(), drawn.picture());
  EXPECT_EQ(headless.t.diagnostics, drawn.t.diagnostics);
}

}  // namespace
}  // namespace hunt
