// What the player sees and touches: cameras and their rays, the main camera, the immediate-mode GUI
// (passes, buttons, the draw list in screen pixels), debug drawing and gizmos, and the first-person
// motor that turns, walks and jumps the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

float degreesBetween(Vec3 a, Vec3 b) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
  // clamp keeps equal directions at 0 degrees.
  float c = dot(a.normalized(), b.normalized());
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRadToDeg;
}

// --- Cameras ---------------------------------------------------------------------------------------

struct CameraRun {
  CameraRun() {
    // Position, pitch and yaw are all non-zero, so a ray that ignores one of them cannot pass by
    // chance.
    t.addScene("Main", R"({"objects": [{"name": "Eye", "position": [1, 2, 3], "rotation": [10, 30, 0],
        "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]}]})");
    t.startOrThrow("the camera test scene does not load");
    camera = &t.component<Camera>("Eye");
  }
  // Vertical and horizontal angle of a viewport ray, seen from the camera.
  Vec2 anglesOf(Vec2 viewport) const {
    Ray ray = camera->viewportPointToRay(viewport);
    // Undoing the camera's rotation puts the ray in camera space, where z points forward. Each
    // angle is then measured against z on its own, so a corner ray gives the full horizontal and
    // the full vertical half angle. The result holds the horizontal angle in x and the vertical
    // one in y.
    Vec3 local = camera->transform().rotation().inverse() * ray.direction;
    return {std::atan2(local.x, local.z) * kRadToDeg, std::atan2(local.y, local.z) * kRadToDeg};
  }
  TestWorld t;
  // Points into the world owned by t, so it is valid only while this scene stays loaded.
  Camera* camera = nullptr;
};

TEST(CameraTest, CentreRayIsTheCameraForwardFromItsPosition) {
  CameraRun run;
  Ray ray = run.camera->viewportPointToRay({0.5f, 0.5f});
  EXPECT_TRUE(nearlyEqual(ray.origin, {1, 2, 3}));
  EXPECT_TRUE(nearlyEqual(ray.direction, run.camera->transform().forward(), 1e-6f))
      << "a shot through the crosshair would not go where the camera looks";
  EXPECT_NEAR(ray.direction.length(), 1, 1e-5);
}

TEST(CameraTest, EdgeRaysSpanTheVerticalFieldOfViewAtTheDisplayAspect) {
  CameraRun run;
  // Half of the 60 degree field of view set in the scene.
  float half = 30;
  // The aspect widens the tangent, not the angle: tan 30 is about 0.577, times 16/9 is about
  // 1.026, which is about 45.7 degrees. Scaling the angle itself would give 53.3.
  float wideHalf = std::atan(std::tan(half * kDegToRad) * 1920.0f / 1080.0f) * kRadToDeg;
  struct Case {
    Vec2 viewport;
    Vec2 angles;  // towards the image plane: horizontal (right positive), vertical (up positive)
  };
  // Viewport y grows upwards, so 1 is the top edge and gives a positive angle. The last row takes
  // a corner to show that both axes work together.
  for (const Case& c : {Case{{0.5f, 1}, {0, half}}, Case{{0.5f, 0}, {0, -half}},
                        Case{{1, 0.5f}, {wideHalf, 0}}, Case{{0, 0}, {-wideHalf, -half}}}) {
    SCOPED_TRACE("viewport (" + std::to_string(c.viewport.x) + ", " + std::to_string(c.viewport.y) + ")");
    Vec2 got = run.anglesOf(c.viewport);
    EXPECT_NEAR(got.x, c.angles.x, 0.01);
    EXPECT_NEAR(got.y, c.angles.y, 0.01);
  }
  // Changed on the running world: the height stays 1080, so the aspect becomes 1. The camera must
  // use the display's present size for each ray, not the size it had at load.
  displayOf(*run.t.world).width = 1080;  // a square screen sees as wide as it sees high
  EXPECT_NEAR(run.anglesOf({1, 0.5f}).x, half, 0.01);
}

TEST(CameraTest, MainCameraIsTheFirstActiveEnabledOneTaggedMainCamera) {
  TestWorld t;
  // The three cameras that must be passed over come before Player: one has no tag, one is on an
  // inactive object, and one is disabled below. Taking simply the first camera, or the first
  // tagged one, would therefore fail.
  t.addScene("Main", R"({"objects": [
      {"name": "Plain", "components": [{"type": "Camera"}]},
      {"name": "Hidden", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
      {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Player", "tag": "MainCamera", "components": [{"type": "Camera", "fields":
          {"fieldOfView": 45, "nearClip": 0.1, "farClip": 500}}]}]})");
  t.startOrThrow("the main camera test scene does not load");
  t.component<Camera>("Off").setEnabled(false);
  Camera* main = Camera::main(*t.world);
  ASSERT_EQ(main, &t.component<Camera>("Player")) << "the view is drawn from the wrong camera";
  EXPECT_EQ(main->fieldOfView, 45);
  // 0.1 has no exact binary form, so this is compared with a float tolerance; 45 and 500 are
  // exact.
  EXPECT_FLOAT_EQ(main->nearClip, 0.1f);
  EXPECT_EQ(main->farClip, 500);
  t.component<Camera>("Player").setEnabled(false);
  // With both usable candidates disabled the answer is null. Neither the untagged camera nor the
  // inactive one serves as a fallback.
  EXPECT_EQ(Camera::main(*t.world), nullptr);
  t.component<Camera>("Off").setEnabled(true);
  // The choice follows the current state, so a camera switched on again is found at once.
  EXPECT_EQ(Camera::main(*t.world), &t.component<Camera>("Off"));
}

// --- Immediate-mode GUI ------------------------------------------------------------------------------

void expectRect(Rect got, Rect want, const char* what = "") {
  // The rectangles come out of float matrix arithmetic, so a small tolerance is allowed.
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

// A menu screen in design units: a backdrop, a caption and two buttons. It draws the backdrop before
// setting its matrix and depth, so a pass that does not start afresh shows in the backdrop's rectangle.
class MenuScreen : public Component {
 public:
  gui::GuiStyle style;
  // Gets one entry for every call of onGui and is never emptied here; a test clears it before the
  // frame it wants to examine.
  std::vector<gui::EventType> passes;
  int playClicks = 0, quitClicks = 0;

  void onGui() override {
    gui::Gui& g = gui::of(world());
    passes.push_back(g.current().type);
    g.drawTexture({0, 0, 1920, 1080}, "Backdrop");
    // The 1280 x 800 design area is stretched over 1920 x 1080, so x is scaled by 1.5 and y by
    // 1.35. Play at 100, 100 with size 200 x 80 thus lands at 150, 135 with size 300 x 108.
    g.setMatrix(gui::designSpaceMatrix(world()));
    g.setDepth(7);
    g.textArea({0, 0, 1280, 800}, "Hunt");
    // The same call serves every pass, both the pointer passes and the repaint. It may return true
    // in just one pass for each click, or the count would go up more than once.
    if (g.button({100, 100, 200, 80}, "Play", style)) ++playClicks;
    if (g.button({100, 300, 200, 80}, "Quit", style)) ++quitClicks;
  }
  static void reflect(TypeBuilder<MenuScreen>& t) { t.field("style", &MenuScreen::style); }
};

// The Play button covers 150..450 x 135..243 screen pixels on a 1920 x 1080 display; Quit covers
// 150..450 x 405..513.
constexpr Vec2 kOnPlay{400, 200};        // outside the design rectangle, inside the screen one
constexpr Vec2 kOnDesignPlay{120, 120};  // inside the design rectangle only
constexpr Vec2 kOnQuit{300, 450};

struct MenuRun {
  MenuRun() {
    t.registry.add<MenuScreen>("MenuScreen");
    t.addScene("Menu", R"({"objects": [{"name": "Menu", "components": [{"type": "MenuScreen", "fields":
        {"style": {"normal": "ButtonUp", "active": "ButtonDown", "fontSize": 24}}}]}]})");
    t.startOrThrow("the menu test scene does not load");
    // One frame is run first, so the tests start from a menu that has already been through its
    // first passes.
    t.frames(1);
    menu = &t.component<MenuScreen>("Menu");
  }
  gui::Gui& gui() { return gui::of(*t.world); }
  // Sets the position before the button state, so the press or release happens at the new place,
  // and then runs one frame to deliver it. Calling it again with the same state adds no press or
  // release.
  void pointer(Vec2 at, bool down) {
    t.world->input().driver().setPointer(at);
    t.world->input().driver().setPointerDown(down);
    t.frames(1);
  }
  TestWorld t;
  MenuScreen* menu = nullptr;
};

TEST(GuiTest, ButtonClicksOnReleaseInsideTheRectangleItWasPressedIn) {
  struct Case {
    const char* what;
    Vec2 press, release;
    int play, quit;
  };
  // A click needs both ends inside the same button's screen rectangle. The last row stays inside
  // the untransformed rectangle only, so it fails if the hit test forgets the matrix.
  for (const Case& c :
       {Case{"press and release on Play", kOnPlay, kOnPlay, 1, 0},
        Case{"press on Play, release beside it", kOnPlay, {600, 200}, 0, 0},
        Case{"press beside Play, release on it", {600, 200}, kOnPlay, 0, 0},
        Case{"press on Play, release on Quit", kOnPlay, kOnQuit, 0, 0},
        Case{"press and release on Play's design rectangle", kOnDesignPlay, kOnDesignPlay, 0, 0}}) {
    SCOPED_TRACE(c.what);
    // A new world for each row, so no press or count carries over from the row before.
    MenuRun run;
    run.pointer(c.press, true);
    EXPECT_EQ(run.menu->playClicks, 0) << "a button must not click as the pointer goes down";
    run.pointer(c.release, false);
    EXPECT_EQ(run.menu->playClicks, c.play);
    EXPECT_EQ(run.menu->quitClicks, c.quit);
    // The pointer is still up and still in place, so this frame brings no new release and must not
    // repeat the click.
    run.pointer(c.release, false);
    EXPECT_EQ(run.menu->playClicks, c.play) << "one press clicked twice";
  }
}

TEST(GuiTest, OnePassPerPointerEventThenRepaint) {
  using gui::EventType;
  MenuRun run;
  // Drops the pass recorded while the menu was being set up.
  run.menu->passes.clear();
  run.t.frames(1);
  // Without pointer events there is only the repaint.
  EXPECT_EQ(run.menu->passes, std::vector<EventType>{EventType::Repaint});
  run.menu->passes.clear();
  run.pointer(kOnPlay, true);
  EXPECT_EQ(run.menu->passes, (std::vector<EventType>{EventType::PointerDown, EventType::Repaint}));
  run.menu->passes.clear();
  run.pointer(kOnPlay, false);
  EXPECT_EQ(run.menu->passes, (std::vector<EventType>{EventType::PointerUp, EventType::Repaint}));
  EXPECT_EQ(run.menu->playClicks, 1);

  // A quick tap goes down and up within one frame: both passes run, in order, and it clicks.
  run.menu->passes.clear();
  run.t.world->input().driver().setPointer(kOnQuit);
  // Both changes are made before the frame runs. Comparing only the final state with the previous
  // one would find the pointer up both times and lose the tap, so each change must be kept as its
  // own event.
  run.t.world->input().driver().setPointerDown(true);
  run.t.world->input().driver().setPointerDown(false);
  run.t.frames(1);
  EXPECT_EQ(run.menu->passes,
            (std::vector<EventType>{EventType::PointerDown, EventType::PointerUp, EventType::Repaint}));
  EXPECT_EQ(run.menu->quitClicks, 1);
}

TEST(GuiTest, OnlyTheRepaintPassDrawsAndTheListIsInScreenPixels) {
  using Kind = gui::DrawCommand::Kind;
  MenuRun run;
  run.pointer(kOnPlay, true);  // a frame with a pointer pass before the repaint
  const std::vector<gui::DrawCommand>& list = run.gui().drawList();
  // One run of onGui issues four draws: the backdrop, the caption and two buttons. This frame runs
  // it twice, so drawing in the pointer pass as well would give eight.
  ASSERT_EQ(list.size(), 4u) << "passes other than the repaint drew, or something was lost";
  EXPECT_EQ(list[0].kind, Kind::Texture);
  EXPECT_EQ(list[0].content, "Backdrop");
  // The backdrop is drawn before any matrix is set in its pass. If the matrix of the pointer pass
  // were still in force, it would come out as 2880 x 1458.
  expectRect(list[0].rect, {0, 0, 1920, 1080}, "the matrix of an earlier pass leaked into this one");
  // In the same way, a depth of 7 here would come from the pass before.
  EXPECT_EQ(list[0].depth, 0) << "the depth of an earlier pass leaked into this one";

  EXPECT_EQ(list[1].kind, Kind::TextArea);
  EXPECT_EQ(list[1].content, "Hunt");
  expectRect(list[1].rect, {0, 0, 1920, 1080}, "the 1280 x 800 design screen should fill the display");
  EXPECT_EQ(list[1].depth, 7);

  EXPECT_EQ(list[2].kind, Kind::Button);
  EXPECT_EQ(list[2].content, "Play");
  // The pointer went down on Play and has not been released, so the active image from the style is
  // used instead of the normal one.
  EXPECT_EQ(list[2].style, "ButtonDown") << "a button held down shows its pressed look";
  expectRect(list[2].rect, {150, 135, 300, 108});
  EXPECT_EQ(list[3].content, "Quit");

  run.t.frames(1);
  // A second frame draws the same four items, so a list that was not emptied would hold eight.
  EXPECT_EQ(run.gui().drawList().size(), 4u) << "the draw list should hold one frame, not pile up";
}

TEST(GuiTest, MirroringMatrixStillGivesAPositiveRectangle) {
  TestWorld t;
  t.startOrThrow("the mirror test scene does not load");
  gui::Gui& gui = gui::of(*t.world);
  // Runs the passes directly with a lambda in place of a component. No pointer event is waiting,
  // so only the repaint runs and one command is recorded.
  gui.runPasses(*t.world, [&] {
    gui.setMatrix(Mat4::translation({1000, 0, 0}) * Mat4::scaling({-1, 2, 1}));
    gui.drawTexture({100, 10, 50, 20}, "Flag");
  });
  ASSERT_EQ(gui.drawList().size(), 1u);
  // The scale applies first and then the shift, so x runs from 1000 - 100 = 900 to 1000 - 150 =
  // 850. The corners arrive in reverse order and must be sorted to give x 850 and width 50. In y,
  // 10 and 20 simply double to 20 and 40.
  expectRect(gui.drawList()[0].rect, {850, 20, 50, 40});
}

TEST(GuiTest, StyleDataIsCheckedEntryByEntry) {
  {
    MenuRun run;
    EXPECT_EQ(run.menu->style, (gui::GuiStyle{"ButtonUp", "ButtonDown", 24, "", ""}));
  }
  struct Case {
    const char* style;
    const char* named;  // what the message must name
  };
  // The first three rows give a known entry a value of the wrong kind. "pressed" is refused for
  // its name although its value is text, so a misspelt entry cannot pass unnoticed. The last row
  // is not an object at all, so the message can name only the style as a whole.
  for (const Case& c : {Case{R"({"fontSize": "big"})", "fontSize"}, Case{R"({"normal": 3})", "normal"},
                        Case{R"({"hover": 3})", "hover"}, Case{R"({"pressed": "x"})", "pressed"}, Case{R"("ButtonUp")", "GUI style"}}) {
    SCOPED_TRACE(c.style);
    TestWorld t;
    t.registry.add<MenuScreen>("MenuScreen");
    t.addScene("Menu", std::string(R"({"objects": [{"name": "Menu", "components": [{"type": "MenuScreen",
        "fields": {"style": )") +
                           c.style + "}}]}]}");
    EXPECT_FALSE(t.start()) << "a broken style should stop the load";
    // The error must be present before the next line reads it.
    ASSERT_TRUE(t.world->lastLoadError());
    EXPECT_NE(t.world->lastLoadError()->find(c.named), std::string::npos) << *t.world->lastLoadError();
  }
  {
    TestWorld t;
    t.registry.add<MenuScreen>("MenuScreen");
    t.addScene("Menu", R"({"objects": [{"name": "Menu", "components": [{"type": "MenuScreen",
        "fields": {"style": {"normal": "Flat"}}}]}]})");
    t.startOrThrow("the partial style test scene does not load");
    // Entries left out stay empty, or 0 for the font size; a style does not have to be complete.
    EXPECT_EQ(t.component<MenuScreen>("Menu").style, (gui::GuiStyle{"Flat", "", 0, "", ""}));
  }
}

// --- Debug drawing -----------------------------------------------------------------------------------

class Marker : public Component, public GizmoSource {
 public:
  bool lineEveryFrame = false;
  // Lines are asked for anew in every frame in which they should show; nothing here takes an old
  // one away.
  void onFrame() override {
    if (lineEveryFrame)
      debugDrawOf(world()).drawLine(transform().position(), transform().position() + Vec3::up());
  }
  // Called by the gizmo pass, not by the frame, so a test must run that pass itself to get the
  // sphere.
  void onDrawGizmos(DebugDraw& draw) override { draw.sphere(transform().position(), 1, {1, 0, 0, 1}); }
  static void reflect(TypeBuilder<Marker>& t) { t.field("lineEveryFrame", &Marker::lineEveryFrame); }
};

TEST(DebugDrawTest, GizmoPassDrawsOnlyActiveEnabledSources) {
  TestWorld t;
  t.registry.add<Marker>("Marker");
  // UnderHidden is active itself and drops out only because of its parent. Child has a local
  // position of 0, 0, 2, so its world position also needs the parent's.
  t.addScene("Main", R"({"objects": [
      {"name": "Shown", "position": [1, 0, 0], "components": [{"type": "Marker"}], "children": [
        {"name": "Child", "position": [0, 0, 2], "components": [{"type": "Marker"}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Marker"}], "children": [
        {"name": "UnderHidden", "components": [{"type": "Marker"}]}]},
      {"name": "Off", "position": [9, 9, 9], "components": [{"type": "Marker"}]}]})");
  t.startOrThrow("the gizmo test scene does not load");
  t.component<Marker>("Off").setEnabled(false);
  DebugDraw& draw = debugDrawOf(*t.world);
  // The pass is run directly, without a frame, so the spheres collected here come from this one
  // call.
  draw.drawGizmos(*t.world);
  std::vector<Vec3> centres;
  for (const DebugDraw::Sphere& s : draw.spheres()) centres.push_back(s.center);
  ASSERT_EQ(centres.size(), 2u) << "inactive or disabled objects showed gizmos";
  EXPECT_TRUE(nearlyEqual(centres[0], {1, 0, 0}));
  // The parent at 1, 0, 0 plus the local 0, 0, 2 gives 1, 0, 2. The parent is drawn before its
  // child.
  EXPECT_TRUE(nearlyEqual(centres[1], {1, 0, 2}));
}

TEST(DebugDrawTest, LinesOfAFrameAreDroppedInTheNext) {
  TestWorld t;
  t.registry.add<Marker>("Marker");
  t.addScene("Main", R"({"objects": [{"name": "Mark", "position": [0, 2, 0], "components":
      [{"type": "Marker", "fields": {"lineEveryFrame": true}}]}]})");
  t.startOrThrow("the debug line test scene does not load");
  // Each of the three frames draws one line, and only the last one may remain.
  t.frames(3);
  DebugDraw& draw = debugDrawOf(*t.world);
  ASSERT_EQ(draw.lines().size(), 1u) << "debug lines pile up frame after frame";
  EXPECT_TRUE(nearlyEqual(draw.lines()[0].from, {0, 2, 0}));
  EXPECT_TRUE(nearlyEqual(draw.lines()[0].to, {0, 3, 0}));
  t.component<Marker>("Mark").lineEveryFrame = false;
  // One frame without a new line is enough to empty the list, even though nobody clears it by
  // hand.
  t.frames(1);
  EXPECT_TRUE(draw.lines().empty()) << "a line drawn two frames ago is still shown";
}

// --- First-person motor ------------------------------------------------------------------------------

// Drives the motor from the frame, as the player's input component does.
class MotorInput : public Component {
 public:
  // These values stay until a test changes them, so they are applied again in every frame; a test
  // that runs several frames keeps turning or walking.
  Vec2 look;
  Vec3 walk;
  bool jumpHeld = false;
  void onFrame() override {
    auto* motor = getComponent<FirstPersonMotor>();
    // The turn is made before the move, so a frame's walk follows the heading set in that same
    // frame.
    motor->aim(look);
    motor->jump(jumpHeld);
    motor->move(walk);
  }
};

struct PlayerRun {
  // Both arguments are JSON text pasted into the scene, so each must be a complete array of three
  // numbers. The motor speeds are fixed in the scene, so the expected values in the tests follow
  // from round numbers.
  explicit PlayerRun(const char* position = "[0, 0, 0]", const char* viewPosition = "[0, 1.6, 0]") {
    t.registry.add<MotorInput>("MotorInput");
    t.addScene("PlayGame", std::string(R"({"objects": [
        {"name": "Ground", "components": [{"type": "GroundCollider"}]},
        {"name": "Player", "position": )") +
                               position + R"(, "components": [
          {"type": "CharacterController"},
          {"type": "FirstPersonMotor", "fields": {"lookSpeed": 90, "moveSpeed": 5, "jumpSpeed": 5,
              "gravity": 10}},
          {"type": "MotorInput"}],
         "children": [{"name": "View", "position": )" +
                               viewPosition + R"(,
            "components": [{"type": "Camera"}]}]}]})");
    t.startOrThrow("the player test scene does not load");
    // The pointers lead into the world owned by t and are set once the scene has loaded; they hold
    // only while that scene does.
    motor = &t.component<FirstPersonMotor>("Player");
    input = &t.component<MotorInput>("Player");
    player = &t.object("Player").transform();
    view = &t.object("Player/View").transform();
  }
  TestWorld t;
  FirstPersonMotor* motor = nullptr;
  MotorInput* input = nullptr;
  Transform* player = nullptr;
  Transform* view = nullptr;
};

TEST(FirstPersonMotorTest, LookTurnsThePlayerAndPitchesTheViewWithinLimits) {
  PlayerRun run;
  // The scene never names a view, so the motor must have found the child with the camera by
  // itself.
  EXPECT_EQ(run.motor->view.get(), &run.t.object("Player/View"))
      << "the camera child was not taken as the view";
  run.input->look = {1, 1};
  run.t.frames(1, 0.5);  // 45 degrees at 90 a second
  float s = std::sqrt(0.5f);
  // A turn of 45 degrees from +z towards +x gives equal x and z parts of about 0.707.
  EXPECT_TRUE(nearlyEqual(run.player->forward(), {s, 0, s})) << "look right should turn the player right";
  // Looking up makes the pitch negative, so the upper limit on the view is the lower number.
  EXPECT_NEAR(run.motor->pitch(), -45, 1e-3);
  EXPECT_GT(run.view->forward().y, 0.7f) << "look up should raise the view";
  // With the player turned by 45 degrees, equal x and z in the view's direction mean that the
  // pitch added no sideways turn.
  EXPECT_NEAR(run.view->forward().x, run.view->forward().z, 1e-4)
      << "the view should keep the player's heading";

  // 10 x 90 x 0.5 asks for 450 degrees upwards, far past the limit; the pitch must stop at -80 and
  // not wrap round.
  run.input->look = {0, 10};
  run.t.frames(1, 0.5);
  EXPECT_NEAR(run.motor->pitch(), -80, 1e-3) << "looking up went past the limit";
  // This asks for 1350 degrees down from -80, so one big step must also stop at the other limit.
  run.input->look = {0, -30};
  run.t.frames(1, 0.5);
  EXPECT_NEAR(run.motor->pitch(), 80, 1e-3) << "looking down went past the limit";
  // The view's own rotation holds only the pitch; the turn to the side belongs to the player.
  EXPECT_TRUE(nearlyEqual(run.view->localRotation(), Quat::euler(80, 0, 0)));
}

TEST(FirstPersonMotorTest, WalksAlongTheGroundForwardThroughTheController) {
  struct Case {
    const char* what;
    Vec3 walk;
    Vec3 end;  // after one second, facing +x
  };
  // Diagonal input has length 1.41 and must be cut to length 1, so each axis gets 5 x 0.707, about
  // 3.54, in one second. Without the cut a diagonal walk would cover 5 on each axis.
  float d = 5 * std::sqrt(0.5f);
  for (const Case& c : {Case{"forward", {0, 0, 1}, {5, 0, 0}}, Case{"right", {1, 0, 0}, {0, 0, -5}},
                        Case{"forward and right at once", {1, 0, 1}, {d, 0, -d}},
                        Case{"too much input", {0, 0, 3}, {5, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    PlayerRun run;
    // A turn of 90 degrees makes forward +x and right -z, which is why walking right ends at z =
    // -5.
    run.player->setEulerAngles({0, 90, 0});
    // Held in every frame, this drives the pitch to its lower limit. If the walk followed the view
    // instead of the player's heading, little of it would remain along the ground.
    run.input->look = {0, -20};  // looking at the feet must not slow the walk
    run.input->walk = c.walk;
    // The lowest height over all frames is kept, because a dip that is corrected later would not
    // show in the final position.
    float lowest = 0;
    for (int i = 0; i < 10; ++i) {
      // Ten steps of 0.1 make up the one second that the expected end points are based on.
      run.t.frames(1, 0.1);
      lowest = std::min(lowest, run.player->position().y);
    }
    EXPECT_TRUE(nearlyEqual(run.player->position(), c.end, 1e-3f))
        << "ended at " << formatVec3(run.player->position());
    EXPECT_GE(lowest, 0) << "the player sank into the ground";
    EXPECT_TRUE(run.t.component<CharacterController>("Player").isGrounded());
  }
}

TEST(FirstPersonMotorTest, JumpsOnlyFromTheGroundAndFallsBack) {
  PlayerRun run("[0, 3, 0]");
  run.input->jumpHeld = true;  // held all along: the fall must not turn into a jump
  float last = 3;
  bool landed = false;
  // A free fall from 3 at gravity 10 takes about 0.77 seconds, some 39 frames of 0.02. The limit
  // of 60 leaves room and still ends the loop if the player never lands.
  for (int i = 0; i < 60 && !landed; ++i) {
    run.t.frames(1, 0.02);
    float y = run.player->position().y;
    // While the player falls, the height may only drop or stay the same; any rise would be a jump
    // made in the air.
    EXPECT_LE(y, last) << "jumped in the air at frame " << i;
    last = y;
    landed = run.t.component<CharacterController>("Player").isGrounded();
  }
  ASSERT_TRUE(landed) << "the player never came down";
  EXPECT_NEAR(run.player->position().y, 0, 1e-5);

  float highest = 0;
  // The jump is still held when the player stands on the ground, so this loop starts with a real
  // jump. It lasts about 2 x 5 / 10 = 1 second, and the 150 frames cover 3.
  for (int i = 0; i < 150; ++i) {
    run.t.frames(1, 0.02);
    highest = std::max(highest, run.player->position().y);
    // Released after 11 frames, or 0.22 seconds, while the player is still in the air. Holding on
    // would start another jump at landing, and the last check could find the player off the
    // ground.
    if (i == 10) run.input->jumpHeld = false;
  }
  // The height is speed squared over twice the gravity: 25 / 20 = 1.25. Steps of 0.02 can shift
  // the peak by about 5 x 0.02 / 2 = 0.05, hence the tolerance.
  EXPECT_NEAR(highest, 1.25, 0.06) << "a jump at 5 against gravity 10 should rise 1.25";
  EXPECT_NEAR(run.player->position().y, 0, 1e-5) << "the player did not come back down";
}

TEST(FirstPersonMotorTest, LookAtPointsTheViewAtThePoint) {
  // In the second case the view stands off the player's axis, so turning the player also moves the
  // view. A heading worked out from the player's position alone would then miss the point.
  for (const char* viewPosition : {"[0, 1.6, 0]", "[0.3, 1.6, 0.2]"}) {
    SCOPED_TRACE(std::string("view at ") + viewPosition);
    PlayerRun run("[2, 0, 1]", viewPosition);
    // The points follow one another without a reset, so each look starts from the heading and
    // pitch left by the one before. The third lies level with the view and the fourth is below the
    // ground.
    for (Vec3 point : {Vec3{10, 5, 10}, Vec3{-3, 0, -8}, Vec3{2, 1.6f, -5}, Vec3{40, -2, 1}}) {
      SCOPED_TRACE("point " + formatVec3(point));
      run.motor->lookAt(point);
      // The wanted direction is taken from where the view stands after the turn, since the turn
      // may have moved it.
      EXPECT_LT(degreesBetween(run.view->forward(), point - run.view->position()), 0.01f);
      EXPECT_NEAR(run.player->up().y, 1, 1e-5) << "the player should stay upright";
    }
    // The tiny x offset still gives a heading, while the wanted pitch of nearly 90 degrees upwards
    // lies past the limit.
    run.motor->lookAt(run.view->position() + Vec3{0.01f, 100, 0});
    EXPECT_NEAR(run.motor->pitch(), -80, 1e-3) << "looking straight up should stop at the limit";
  }
}

TEST(FirstPersonMotorTest, MissingControllerOrCameraIsSaidNotFatal) {
  TestWorld t;
  // The object has neither a controller nor a child with a camera, and the motor runs on its
  // default speeds.
  t.addScene("Main", R"({"objects": [{"name": "Player", "components": [{"type": "FirstPersonMotor"}]}]})");
  t.startOrThrow("the bare motor test scene does not load");
  t.frames(1);
  auto& motor = t.component<FirstPersonMotor>("Player");
  EXPECT_FALSE(motor.view);
  motor.aim({1, 1});
  EXPECT_NEAR(motor.pitch(), -2, 1e-4) << "pitch is kept even without a view to show it";
  // Called twice so that a message given on every call would be counted twice below.
  motor.move({0, 0, 1});
  motor.move({0, 0, 1});
  motor.jump(true);
  // Without a controller the motor must not move the object by itself.
  EXPECT_TRUE(nearlyEqual(t.object("Player").transform().position(), {0, 0, 0}));
  int said =
      static_cast<int>(std::count_if(t.diagnostics.begin(), t.diagnostics.end(), [](const std::string& d) {
        // Counts only messages that name the controller, so one about something else, such as the
        // camera, does not disturb the result.
        return d.find("CharacterController") != std::string::npos;
      }));
  EXPECT_EQ(said, 1) << "the missing controller should be said once";
}

}  // namespace
}  // namespace hunt
