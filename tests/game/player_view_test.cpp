// The player's view: free movement and its flags, the aim camera, the camera held at the camera
// points, the zoom slider, the self-removing bullet, the editor markers, and the wandering creature.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/game.h"
#include "game/rifle/bulletdestry.h"
#include "game/rifle/camera_follow.h"
#include "game/rifle/camera_movements.h"
#include "game/rifle/draw_gizmozz.h"
#include "game/rifle/enemy.h"
#include "game/rifle/movement.h"
#include "game/rifle/slider.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Quat;
using hunt::Ref;
using hunt::SceneObject;
using hunt::Vec3;
using hunt::testing::TestWorld;

// Frames of a quarter second add up exactly, so timed removals fall on known frames.
constexpr double kQuarter = 0.25;

// Steps small scenes by a known number of frames and compares the components' fields, the
// transforms and the diagnostics with values worked out by hand. Scenes are written as JSON text
// and loaded by startScene; most components have a struct that owns such a world and keeps a
// pointer to the component under test, while the bullet and marker tests build theirs in place. A
// test sets an input or a field first and then runs frames, because the components react only when
// a frame runs. Many tests end on the diagnostics: none in a complete scene, exactly one when an
// object or reference is absent, however many frames pass.
std::string text(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A scene of the given objects with the game's types registered, loaded at once.
void startScene(TestWorld& t, const std::string& objects, std::uint32_t seed = 1) {
  // The scene text names components by type, so the types must be registered before the scene is
  // loaded.
  registerGameComponents(t.registry);
  t.addScene("Main", R"({"objects": [)" + objects + "]}");
  t.startOrThrow("test scene does not load", seed);
}

// ================================================================================================
// Movement
// ================================================================================================

// The player of the hunt scene: a first-person motor walking through a character controller on a
// ground plane at height 0.
struct PlayerRun {
  // Without the motor both CharacterController and FirstPersonMotor are left out. The motor text
  // ends in a comma because Movement follows it in the same JSON list.
  explicit PlayerRun(bool withMotor = true) {
    const std::string motor = withMotor ? R"({"type": "CharacterController"}, {"type": "FirstPersonMotor"},)" : "";
    startScene(t, R"({"name": "Ground", "components": [{"type": "GroundCollider"}]},
                     {"name": "Player", "tag": "Player", "components": [)" + motor + R"({"type": "Movement"}]})");
    movement = &t.component<Movement>("Player");
  }
  // The value stays in force over later frames until it is set again, so a test has to put an axis
  // back to 0 itself.
  void axis(const char* name, float value) { t.world->input().driver().setAxis(name, value); }
  Vec3 position() { return t.object("Player").transform().position(); }

  TestWorld t;
  // Points into the world that t owns, so it is valid only as long as this struct.
  Movement* movement = nullptr;
};

TEST(MovementTest, LookFlagsRiseBeyondAQuarterAndFallOnlyAtExactlyZero) {
  struct Case {
    const char* name;
    std::vector<float> axis;     // one value per frame
    std::vector<bool> expected;  // the flag after each frame
  };
  // The flag rises when the value is beyond 0.25 on either side and then holds until the axis
  // reads exactly 0. In the fifth case -0.26 raises it, -0.25 and 0.01 are too weak to raise it
  // but keep it up, and 0 drops it.
  const Case cases[] = {
      {"strong, weak, none", {0.3f, 0.1f, 0}, {true, true, false}},
      {"weak from the start", {-0.1f}, {false}},
      {"exactly a quarter does not raise", {0.25f, -0.25f}, {false, false}},
      {"just beyond a quarter raises", {0.26f}, {true}},
      {"the left side too", {-0.26f, -0.25f, 0.01f, 0}, {true, true, true, false}},
      {"a small value keeps it down", {0.1f, 0.3f, -0.2f, 0.2f}, {false, true, true, true}},
  };
  for (const char* axisName : {"Mouse X", "Mouse Y"}) {
    const bool horizontal = std::string(axisName) == "Mouse X";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(axisName) + ": " + c.name);
      // A new world for each case, so the flag starts down and nothing is held over from the case
      // before.
      PlayerRun run;
      for (size_t i = 0; i < c.axis.size(); ++i) {
        run.axis(axisName, c.axis[i]);
        run.t.frames(1);
        // Mouse X drives aim and Mouse Y drives aimY; the flag that does not belong to the moved
        // axis must stay down.
        const bool flag = horizontal ? run.movement->aim : run.movement->aimY;
        const bool other = horizontal ? run.movement->aimY : run.movement->aim;
        EXPECT_EQ(flag, c.expected[i]) << "after " << axisName << " = " << c.axis[i] << " (frame " << i + 1 << ")";
        EXPECT_FALSE(other) << axisName << " raised the other axis's look flag";
        // The raw axis value is stored even when it is too weak to raise the flag.
        EXPECT_FLOAT_EQ(horizontal ? run.movement->xAsix : run.movement->yAxix, c.axis[i]);
      }
    }
  }
}

TEST(MovementTest, WalkNeedsEitherMoveAxisBeyondAQuarterWithoutHysteresis) {
  struct Case {
    float horizontal, vertical;
    bool walk;
  };
  // Each axis is tested alone against 0.25, in either direction. The pair 0.25 and -0.25 does not
  // count as walking, though together they make a stick length of about 0.35.
  const Case cases[] = {
      {0, 0.25f, false}, {0, 0.26f, true},  {0, -0.25f, false}, {0, -0.26f, true},
      {0.25f, 0, false}, {0.26f, 0, true},  {-0.25f, 0, false}, {-0.26f, 0, true},
      {0.25f, -0.25f, false}, {0.1f, -0.9f, true}, {0, 0, false},
  };
  PlayerRun run;
  for (const Case& c : cases) {
    // From walking, so a flag that held its value would show.
    run.axis("Horizontal", 1);
    run.t.frames(1);
    run.axis("Horizontal", c.horizontal);
    run.axis("Vertical", c.vertical);
    run.t.frames(1);
    EXPECT_EQ(run.movement->Walk, c.walk) << "Horizontal " << c.horizontal << ", Vertical " << c.vertical;
    // As with the look axes, the stored values are the raw input, whether or not it counts as
    // walking.
    EXPECT_FLOAT_EQ(run.movement->MoveXaxis, c.horizontal);
    EXPECT_FLOAT_EQ(run.movement->MoveZaxis, c.vertical);
  }
}

TEST(MovementTest, HandsTheMotorLookMoveAndJump) {
  PlayerRun run;
  run.t.frames(2);  // settles on the ground
  const auto& motor = run.t.component<hunt::FirstPersonMotor>("Player");
  // The frames here last 1/60 s, so 30 of them make the half second.
  const float step = motor.moveSpeed * 0.5f;  // half a second at full input

  run.axis("Vertical", 1);
  run.t.frames(30);
  EXPECT_NEAR(run.position().z, step, 0.01f) << "Vertical should walk the player forward: " << text(run.position());
  EXPECT_NEAR(run.position().x, 0, 1e-4f) << "Vertical should not walk sideways";

  // Walking is tested before turning because the motor moves the player relative to its facing. At
  // yaw 0, forward is +z and right is +x, which keeps the expected positions simple.
  run.axis("Vertical", 0);
  run.axis("Horizontal", 1);
  run.t.frames(30);
  EXPECT_NEAR(run.position().x, step, 0.01f)
      << "Horizontal should walk the player to its right: " << text(run.position());
  // The sideways leg must leave z where the forward leg ended.
  EXPECT_NEAR(run.position().z, step, 0.01f);

  run.axis("Horizontal", 0);
  run.axis("Mouse X", 1);
  run.t.frames(30);
  const hunt::Transform& player = run.t.object("Player").transform();
  EXPECT_TRUE(hunt::nearlyEqual(player.rotation(), Quat::euler(0, motor.lookSpeed * 0.5f, 0), 0.1f))
      << "Mouse X should turn the player right, yaw " << player.eulerAngles().y;
  EXPECT_FLOAT_EQ(motor.pitch(), 0) << "Mouse X should not pitch the view";

  run.axis("Mouse X", 0);
  run.axis("Mouse Y", 0.5f);
  run.t.frames(10);
  // Pitch is negative when the view tilts up, so looking up has to bring it below -1 degree.
  EXPECT_LT(motor.pitch(), -1) << "Mouse Y up should pitch the view up";

  run.axis("Mouse Y", 0);
  EXPECT_NEAR(run.position().y, 0, 1e-4f) << "the player should stand on the ground before jumping";
  // Three frames are enough to see the player leave the ground, and the 120 frames after them, two
  // seconds, are enough to land again.
  run.t.world->input().driver().tap("Jump");
  run.t.frames(3);
  EXPECT_GT(run.position().y, 0.05f) << "Jump should lift the player off the ground";
  run.t.frames(120);
  EXPECT_NEAR(run.position().y, 0, 1e-4f) << "the player should land again";
  EXPECT_TRUE(run.t.diagnostics.empty()) << run.t.diagnostics.front();
}

TEST(MovementTest, WithoutAMotorTheFlagsStillRiseAndTheMotorIsNamedOnce) {
  // Movement works out its flags itself, so they must rise without a motor. Five frames run, so a
  // message sent on each frame would give five diagnostics instead of one.
  PlayerRun run(/*withMotor=*/false);
  run.axis("Mouse X", 0.5f);
  run.axis("Vertical", 1);
  run.t.frames(5);
  EXPECT_TRUE(run.movement->aim);
  EXPECT_TRUE(run.movement->Walk);
  ASSERT_EQ(run.t.diagnostics.size(), 1u) << "a missing motor should be said once, not every frame";
  EXPECT_NE(run.t.diagnostics[0].find("FirstPersonMotor"), std::string::npos) << run.t.diagnostics[0];
}

// ================================================================================================
// CameraFollow
// ================================================================================================

// The aim camera starts at (4, 3, -2) looking along -x; the standard viewpoint "Cam" stands at
// (0, 1.6, 0) looking along +z, the aiming viewpoint "Look" at (0.2, 1.5, 0.5) looking along +x.
struct AimCameraRun {
  // editorLookAt: a path for LookAtPos in the scene, or empty.
  explicit AimCameraRun(float smooth = 4, bool withLook = true, const std::string& editorLookAt = "") {
    std::string fields = R"({"Smooth": )" + std::to_string(smooth);
    if (!editorLookAt.empty()) fields += R"(, "LookAtPos": ")" + editorLookAt + "\"";
    fields += "}";
    std::string objects = R"({"name": "Cam", "position": [0, 1.6, 0]},
        {"name": "Scope", "position": [-3, 2, 8], "rotation": [0, 180, 0]},
        {"name": "AimCamera", "position": [4, 3, -2], "rotation": [0, -90, 0],
         "components": [{"type": "CameraFollow", "fields": )" + fields + "}]}";
    if (withLook) objects += R"(, {"name": "Look", "position": [0.2, 1.5, 0.5], "rotation": [0, 90, 0]})";
    startScene(t, objects);
    follow = &t.component<CameraFollow>("AimCamera");
  }
  hunt::Transform& camera() { return t.object("AimCamera").transform(); }
  // Compares position and view direction within a small tolerance. A roll around the view
  // direction would not show.
  void expectOn(const char* viewpoint) {
    const hunt::Transform& target = t.object(viewpoint).transform();
    EXPECT_TRUE(hunt::nearlyEqual(camera().position(), target.position()))
        << "the camera stands at " << text(camera().position()) << ", not on " << viewpoint;
    EXPECT_TRUE(hunt::nearlyEqual(camera().forward(), target.forward()))
        << "the camera looks along " << text(camera().forward()) << ", not as " << viewpoint;
  }
  // With the default Smooth of 4 a quarter-second frame gives a step of 4 x 0.25 = 1, the whole
  // way, so the camera stands on its new viewpoint in the same frame as the press.
  void pressFire3() {
    t.world->input().driver().tap("Fire3");
    t.frames(1, kQuarter);
  }

  TestWorld t;
  CameraFollow* follow = nullptr;
};

TEST(CameraFollowTest, AFullStepLandsOnTheViewpointAtOnce) {
  struct Case {
    float smooth;
    double frameTime;
  };
  // Smooth times frame time is 1, 5 and about 1.67 here. A step of 1 or more is the whole way, so
  // the camera must neither overshoot nor need a second frame.
  for (Case c : {Case{4, 0.25}, Case{10, 0.5}, Case{100, 1.0 / 60}}) {
    SCOPED_TRACE("Smooth " + std::to_string(c.smooth) + ", frame " + std::to_string(c.frameTime));
    AimCameraRun run(c.smooth);
    run.t.frames(1, c.frameTime);
    // Exact equality on purpose: a full step must end on the viewpoint itself, with no rounding
    // left over.
    EXPECT_EQ(run.camera().position(), run.t.object("Cam").transform().position()) << "not exactly on Cam";
    run.expectOn("Cam");
  }
}

TEST(CameraFollowTest, ASmallerStepGlidesFromWhereTheCameraStands) {
  AimCameraRun run(10);
  run.t.frames(1, 0.05);  // half the way each frame
  // 10 x 0.05 = 0.5, so the camera goes half way from (4, 3, -2) to (0, 1.6, 0), which is (2, 2.3,
  // -1). The second frame halves what remains and gives (1, 1.95, -0.5).
  EXPECT_TRUE(hunt::nearlyEqual(run.camera().position(), {2, 2.3f, -1})) << text(run.camera().position());
  EXPECT_TRUE(hunt::nearlyEqual(run.camera().forward(), Vec3{-1, 0, 1}.normalized()))
      << "half way from -x to +z, the camera looks along " << text(run.camera().forward());
  run.t.frames(1, 0.05);
  EXPECT_TRUE(hunt::nearlyEqual(run.camera().position(), {1, 1.95f, -0.5f}))
      << "the second step starts where the first ended: " << text(run.camera().position());
}

TEST(CameraFollowTest, Fire3SwitchesBetweenTheViewpointsOncePerPress) {
  AimCameraRun run;
  run.t.frames(1, kQuarter);
  run.expectOn("Cam");
  run.pressFire3();
  EXPECT_TRUE(run.follow->aim);
  run.expectOn("Look");
  // Three more frames without a new press must not switch the aim back.
  run.t.frames(3, kQuarter);
  EXPECT_TRUE(run.follow->aim) << "the aim switches when Fire3 goes down, not while it is held";
  run.pressFire3();
  EXPECT_FALSE(run.follow->aim);
  run.expectOn("Cam");

  // Unlike tap, press keeps the button down, so these four frames show that only the moment of
  // pressing counts. The aim was off before and must be on afterwards, not toggled on each frame.
  run.t.world->input().driver().press("Fire3");
  run.t.frames(4, kQuarter);
  EXPECT_TRUE(run.follow->aim) << "holding Fire3 switches once";
  run.expectOn("Look");
  EXPECT_TRUE(run.t.diagnostics.empty()) << run.t.diagnostics.front();
}

TEST(CameraFollowTest, TheAimingViewpointIsLookOrElseTheScenesValue) {
  struct Case {
    const char* name;
    bool withLook;
    std::string editorLookAt;
    const char* expected;  // where aiming lands, or nullptr when the camera stays
  };
  // An object named Look wins over the scene's LookAtPos, the scene's value is the fallback, and
  // with neither the camera has nowhere to go when aiming.
  const Case cases[] = {
      {"Look overrides the scene's value", true, "Scope", "Look"},
      {"no Look keeps the scene's value", false, "Scope", "Scope"},
      {"neither: the camera stays", false, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AimCameraRun run(4, c.withLook, c.editorLookAt);
    run.t.frames(1, kQuarter);
    run.pressFire3();
    run.t.frames(2, kQuarter);
    if (c.expected) {
      run.expectOn(c.expected);
      EXPECT_TRUE(run.t.diagnostics.empty()) << run.t.diagnostics.front();
    } else {
      run.expectOn("Cam");
      // The camera has been aiming for three frames by now, the press and two more, and only one
      // message is allowed.
      ASSERT_EQ(run.t.diagnostics.size(), 1u) << "a missing aiming viewpoint should be said once";
      EXPECT_NE(run.t.diagnostics[0].find("LookAtPos"), std::string::npos) << run.t.diagnostics[0];
      // Switches the aim off again: the lack of an aiming viewpoint must not stop the camera from
      // following Cam.
      run.pressFire3();
      run.expectOn("Cam");
    }
  }
}

// ================================================================================================
// CameraMovements
// ================================================================================================

struct CameraPointsRun {
  // Leaves out the one point named in omit; the default, an empty name, matches none and keeps the
  // four points. The camera starts at (50, 50, 50), far from them, so a camera that did not move
  // is easy to tell.
  explicit CameraPointsRun(const std::string& omit = "") {
    std::string objects = R"({"name": "Camera", "position": [50, 50, 50],
        "components": [{"type": "CameraMovements", "fields": {"speed": 5}}]})";
    const char* points[] = {R"("CamP1", "position": [0, 2, 10])", R"("CamP2", "position": [10, 2, 10])",
                            R"("CamP3", "position": [-7, 1, 3])", R"("CamP4", "position": [9, 9, 9])"};
    // The entries of points already begin with the quoted name, so only the opening of the object
    // and its closing brace are added here.
    for (int i = 0; i < 4; ++i)
      if (omit != "CamP" + std::to_string(i + 1)) objects += std::string(R"(, {"name": )") + points[i] + "}";
    startScene(t, objects);
    movements = &t.component<CameraMovements>("Camera");
  }
  hunt::Transform& camera() { return t.object("Camera").transform(); }

  TestWorld t;
  CameraMovements* movements = nullptr;
};

TEST(CameraMovementsTest, StandsBetweenTheFirstTwoPointsAndLooksAlongThatPointFromTheOrigin) {
  CameraPointsRun run;
  for (int frame = 1; frame <= 3; ++frame) {
    run.t.frames(1, 0.5);  // 0.5 s x 1.3 = 65 % of the way
    EXPECT_FLOAT_EQ(run.movements->speed, 1.3f) << "the scene's speed is replaced at start";
    // CamP1 is (0, 2, 10) and CamP2 is (10, 2, 10), so 65 % of the way is x = 6.5. The way is
    // measured from CamP1 on each frame, not from where the camera stands, so the three frames
    // give the same place instead of creeping towards CamP2.
    EXPECT_TRUE(hunt::nearlyEqual(run.camera().position(), {6.5f, 2, 10}))
        << "frame " << frame << ": the camera should stand 65 % from CamP1 to CamP2, not at "
        << text(run.camera().position());
    // The view direction is the camera's own position taken as a vector from the origin, not the
    // direction towards either point.
    EXPECT_TRUE(hunt::nearlyEqual(run.camera().forward(), Vec3{6.5f, 2, 10}.normalized()))
        << "frame " << frame << ": the camera looks along " << text(run.camera().forward());
  }
  // The size must be right before the loop indexes the entries, which have to follow the order of
  // the names.
  ASSERT_EQ(run.movements->CamPoints.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(run.movements->CamPoints[i].get(), &run.t.object("CamP" + std::to_string(i + 1))) << "entry " << i;
  EXPECT_TRUE(run.t.diagnostics.empty()) << run.t.diagnostics.front();
}

TEST(CameraMovementsTest, AMissingPointIsNamedOnceAndOnlyTheFirstTwoAreNeeded) {
  {
    CameraPointsRun run("CamP2");
    run.t.frames(4, 0.5);
    EXPECT_TRUE(hunt::nearlyEqual(run.camera().position(), {50, 50, 50})) << "without CamP2 the camera stays";
    ASSERT_EQ(run.t.diagnostics.size(), 1u) << "the missing point should be said once";
    EXPECT_NE(run.t.diagnostics[0].find("\"CamP2\""), std::string::npos) << run.t.diagnostics[0];
  }
  {
    CameraPointsRun run("CamP4");
    run.t.frames(2, 0.5);
    // All four points are looked up, so an absent CamP4 is still reported, but the position needs
    // only the first two and comes out as in the full scene.
    EXPECT_TRUE(hunt::nearlyEqual(run.camera().position(), {6.5f, 2, 10})) << "CamP4 is not used";
    ASSERT_EQ(run.t.diagnostics.size(), 1u);
    EXPECT_NE(run.t.diagnostics[0].find("\"CamP4\""), std::string::npos) << run.t.diagnostics[0];
  }
}

// ================================================================================================
// Slider
// ================================================================================================

struct ZoomRun {
  // SideCamera comes before the main camera, so code that took the first camera it met would
  // change the wrong one. Without a main camera the object keeps its name and loses only the tag,
  // which shows that the tag decides.
  explicit ZoomRun(bool withSlider = true, bool withMainCamera = true) {
    std::string objects = R"({"name": "Zoom", "components": [{"type": "Slider"}]},
        {"name": "SideCamera", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]})";
    if (withSlider) objects += R"(, {"name": "Slider1", "components": [{"type": "WidgetSlider"}]})";
    objects += std::string(R"(, {"name": "Main Camera", "tag": ")") + (withMainCamera ? "MainCamera" : "Untagged") +
               R"(", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]})";
    startScene(t, objects);
  }
  void setValue(float value) { t.component<hunt::WidgetSlider>("Slider1").value = value; }
  float mainFov() { return t.component<hunt::Camera>("Main Camera").fieldOfView; }
  float sideFov() { return t.component<hunt::Camera>("SideCamera").fieldOfView; }

  TestWorld t;
};

TEST(SliderTest, SetsTheMainCamerasFieldOfViewFrom40To100) {
  struct Case {
    float value, fov;
  };
  // The field of view is 40 + 60 x value: 0.25 gives 55 and 0.5 gives 70. Values outside 0 to 1
  // stop at the ends, so 1.5 gives 100 and -0.5 gives 40.
  const Case cases[] = {{0.5f, 70}, {0, 40}, {1, 100}, {0.25f, 55}, {1.5f, 100}, {-0.5f, 40}};
  ZoomRun run;
  for (const Case& c : cases) {
    run.setValue(c.value);
    run.t.frames(1);
    EXPECT_FLOAT_EQ(run.mainFov(), c.fov) << "slider at " << c.value;
  }
  EXPECT_FLOAT_EQ(run.sideFov(), 60) << "only the camera tagged MainCamera zooms";
  EXPECT_TRUE(run.t.diagnostics.empty()) << run.t.diagnostics.front();
}

TEST(SliderTest, AMissingSliderOrMainCameraIsNamedOnceAndZoomsNothing) {
  {
    ZoomRun run(/*withSlider=*/false);
    run.t.frames(3);
    EXPECT_FLOAT_EQ(run.mainFov(), 60);
    ASSERT_EQ(run.t.diagnostics.size(), 1u);
    EXPECT_NE(run.t.diagnostics[0].find("\"Slider1\""), std::string::npos) << run.t.diagnostics[0];
  }
  {
    ZoomRun run(true, /*withMainCamera=*/false);
    // At 1 the slider would widen a camera to 100, so a reading of 60 shows that neither camera
    // was touched.
    run.setValue(1);
    run.t.frames(3);
    EXPECT_FLOAT_EQ(run.mainFov(), 60);
    EXPECT_FLOAT_EQ(run.sideFov(), 60);
    ASSERT_EQ(run.t.diagnostics.size(), 1u);
    EXPECT_NE(run.t.diagnostics[0].find("MainCamera"), std::string::npos) << run.t.diagnostics[0];
  }
}

// ================================================================================================
// bulletdestry
// ================================================================================================

TEST(BulletdestryTest, RemovesItsObjectOneSecondAfterItsFirstFrame) {
  TestWorld t;
  startScene(t, R"({"name": "Bullet", "components": [{"type": "bulletdestry"}]},
                   {"name": "Shell", "active": false, "components": [{"type": "bulletdestry"}]})");
  // A Ref tests false once its object has been removed, so it can be checked after the removal,
  // where a plain reference would dangle.
  Ref<SceneObject> bullet = &t.object("Bullet");
  Ref<SceneObject> shell = &t.object("Shell");

  t.frames(4, kQuarter);  // first frame at 0.25 s, now 1.0 s
  EXPECT_TRUE(bullet) << "removed before a second had passed since its first frame";
  // The fifth frame brings the clock to 1.25 s, one second after the bullet's first frame at 0.25
  // s. A second counted from the loading of the scene would have removed it a frame earlier.
  t.frames(1, kQuarter);
  EXPECT_FALSE(bullet) << "still there a second after its first frame";

  t.frames(3, kQuarter);  // 2.0 s, the shell inactive all along
  ASSERT_TRUE(shell) << "an inactive object has had no frame yet";
  // The second counts from the first frame the object takes part in. That frame comes at 2.25 s,
  // so the shell is due at 3.25 s, though it has been in the scene since the start.
  shell->setActive(true);
  t.frames(4, kQuarter);  // its first frame at 2.25 s, now 3.0 s
  EXPECT_TRUE(shell) << "removed before a second had passed since its first frame";
  t.frames(1, kQuarter);
  EXPECT_FALSE(shell) << "still there a second after its first frame";
}

// ================================================================================================
// DrawGizmozz, DrawGizmozz1
// ================================================================================================

TEST(DrawGizmozzTest, MarksThePositionWithASolidSphereInTheGizmoPassOnly) {
  TestWorld t;
  startScene(t, R"({"name": "Nest", "position": [1, 2, 3], "components": [{"type": "DrawGizmozz"}]},
                   {"name": "Danger", "position": [-4, 0, 5], "components": [{"type": "DrawGizmozz1"}]},
                   {"name": "Hidden", "active": false, "components": [{"type": "DrawGizmozz1"}]})");
  t.frames(3);
  hunt::DebugDraw& draw = hunt::debugDrawOf(*t.world);
  EXPECT_TRUE(draw.spheres().empty()) << "a running game should draw no gizmos";

  // Ordinary frames leave the list of spheres empty; only this explicit pass asks the markers to
  // draw.
  draw.drawGizmos(*t.world);
  struct Want {
    Vec3 center;
    hunt::Color color;
    const char* name;
  };
  const Want wants[] = {{{1, 2, 3}, {1, 1, 0, 1}, "yellow (DrawGizmozz)"},
                        {{-4, 0, 5}, {1, 0, 0, 1}, "red (DrawGizmozz1)"}};
  // Two spheres for three markers: the inactive one must not draw.
  ASSERT_EQ(draw.spheres().size(), 2u) << "one sphere per active marker";
  for (const Want& want : wants) {
    bool found = false;
    for (const hunt::DebugDraw::Sphere& s : draw.spheres()) {
      // Spheres are matched by their centre, so the order in which the markers draw does not
      // matter.
      if (!hunt::nearlyEqual(s.center, want.center)) continue;
      found = true;
      EXPECT_EQ(s.color, want.color) << "the sphere at " << text(want.center) << " should be " << want.name;
      EXPECT_FLOAT_EQ(s.radius, 1);
      EXPECT_TRUE(s.solid);
    }
    EXPECT_TRUE(found) << "no sphere at " << text(want.center);
  }
}

// ================================================================================================
// Enemy
// ================================================================================================

// A creature at (0, 3, 0) facing +z whose "Run" clip sits on its child "Model".
struct CreatureRun {
  // enemyFields is the JSON object with the fields of Enemy. The seed feeds the world's random
  // numbers, so a test can repeat the creature's draws with a generator of its own.
  explicit CreatureRun(const std::string& enemyFields, std::uint32_t seed = 1) {
    startScene(t, R"({"name": "Creature", "position": [0, 3, 0], "components": [{"type": "Enemy", "fields": )" +
                      enemyFields + R"(}], "children": [{"name": "Model", "components": [{"type": "Animation",
                      "fields": {"clips": [{"name": "Run", "length": 0.8}, {"name": "Idle", "length": 2}]}}]}]})",
               seed);
    enemy = &t.component<Enemy>("Creature");
    // The animation sits on the child, so it is reached by the path from the parent.
    animation = &t.component<hunt::Animation>("Creature/Model");
  }
  hunt::Transform& body() { return t.object("Creature").transform(); }

  TestWorld t;
  Enemy* enemy = nullptr;
  hunt::Animation* animation = nullptr;
};

TEST(EnemyTest, TheFirstFrameDrawsXThenZThenTheThinkFrames) {
  for (std::uint32_t seed : {1u, 7u, 20240u, 99999u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A second generator with the same seed gives the same numbers, provided they are drawn in the
    // same order. An extra draw in the game, or z before x, would break the match.
    hunt::Random expected(seed);
    const int x = expected.range(-200, 200);
    const int z = expected.range(-200, 200);
    const int think = expected.range(100, 500);

    // The fields set no timethink, so no frames are left at the start and the creature draws on
    // its very first frame.
    CreatureRun run(R"({"Myself": "Creature/Model"})", seed);
    run.t.frames(1);
    EXPECT_EQ(run.enemy->targetPosition, (Vec3{static_cast<float>(x), 3, static_cast<float>(z)}))
        << "the destination should be the first two draws at the creature's height, not "
        << text(run.enemy->targetPosition);
    // The frame that draws does not count itself: the value is still the full draw after it, and
    // ten frames later it is lower by exactly ten.
    EXPECT_EQ(run.enemy->timethink, think) << "the think frames should be the third draw";
    EXPECT_GE(run.enemy->timethink, 100);
    EXPECT_LT(run.enemy->timethink, 500);
    run.t.frames(10);
    EXPECT_EQ(run.enemy->timethink, think - 10) << "the think frames count down once per frame";
  }
}

TEST(EnemyTest, ANewDestinationComesWhenTheFramesRunOutReachedOrNot) {
  hunt::Random expected(5);
  const int x = expected.range(-200, 200);
  const int z = expected.range(-200, 200);
  const int think = expected.range(100, 500);

  // With timethink at 2, the first two frames use up the count while the creature runs towards
  // (100, 3, 0). The third finds 0 and draws anew, long before the goal is reached.
  CreatureRun run(R"({"Myself": "Creature/Model", "targetPosition": [100, 0, 0], "timethink": 2})", 5);
  run.t.frames(2, 0.1);
  EXPECT_EQ(run.enemy->timethink, 0);
  // The scene gives a height of 0, but the destination is raised to the creature's own height of
  // 3.
  EXPECT_EQ(run.enemy->targetPosition, (Vec3{100, 3, 0})) << "the scene's destination holds while frames are left";
  EXPECT_NEAR(run.body().position().x, 0.6f, 1e-4f) << "two frames of 0.1 s at speed 3";
  run.t.frames(1, 0.1);
  EXPECT_EQ(run.enemy->targetPosition, (Vec3{static_cast<float>(x), 3, static_cast<float>(z)}))
      << "the old destination should be abandoned half-way";
  EXPECT_EQ(run.enemy->timethink, think);
  EXPECT_NEAR(hunt::distance(run.body().position(), {0.6f, 3, 0}), 0.3f, 1e-4f)
      << "the frame that draws also runs a step towards the new destination";
}

TEST(EnemyTest, TurnsTowardsTheDestinationByFrameTimeTimesFive) {
  struct Case {
    double frameTime;
    float firstYaw, secondYaw;  // degrees after one and two frames
  };
  // The destination lies along +x (yaw 90). Each frame interpolates the rotation linearly (not
  // spherically) by frame time x 5: halfway turns are the same either way, a quarter is not
  // (22.5 degrees would be a spherical step).
  const Case cases[] = {{0.1, 45, 67.5f}, {0.05, 21.598f, 38.309f}, {0.02, 8.3326f, 16.0008f}, {0.2, 90, 90}, {0.5, 90, 90}};
  // At 0.05 s the factor is 0.25. Mixing no turn with a 90-degree turn gives the quaternion parts
  // y = 0.25 x 0.7071 = 0.1768 and w = 0.75 + 0.1768 = 0.9268, a half angle of 10.799 degrees and
  // so a yaw of 21.598. At 0.2 s the factor is 1, a full turn in one frame, and at 0.5 s it is
  // held at 1.
  for (const Case& c : cases) {
    SCOPED_TRACE("frame time " + std::to_string(c.frameTime));
    CreatureRun run(R"({"Myself": "Creature/Model", "targetPosition": [40, 0, 0], "timethink": 1000})");
    run.t.frames(1, c.frameTime);
    EXPECT_TRUE(hunt::nearlyEqual(run.body().rotation(), Quat::euler(0, c.firstYaw, 0), 0.05f))
        << "yaw " << run.body().eulerAngles().y << " after the first frame";
    run.t.frames(1, c.frameTime);
    EXPECT_TRUE(hunt::nearlyEqual(run.body().rotation(), Quat::euler(0, c.secondYaw, 0), 0.05f))
        << "yaw " << run.body().eulerAngles().y << " after the second frame";
    // Two frames at speed 3. The longest case covers 3 units, so the destination at 40 is not
    // reached and the facing stays towards +x.
    const float ran = static_cast<float>(2 * c.frameTime * 3);
    EXPECT_TRUE(hunt::nearlyEqual(run.body().position(), {ran, 3, 0}))
        << "it runs straight at the destination at speed 3, not turning first: " << text(run.body().position());
  }
}

TEST(EnemyTest, ArrivesExactlyOnTheDestinationAndStaysThereStillRunning) {
  CreatureRun run(R"({"Myself": "Creature/Model", "targetPosition": [1, 0, 0.5], "timethink": 1000, "Speed": 2})");
  // Four steps cover 1.0 of the 1.118 units. The fifth could cover 0.25 but only 0.118 is left, so
  // it has to stop on the destination without running past it.
  run.t.frames(5, 0.125);  // 0.25 units a frame, 1.118 to go
  EXPECT_EQ(run.body().position(), (Vec3{1, 3, 0.5f}))
      << "not exactly on the destination: " << text(run.body().position());
  const Quat facing = run.body().rotation();
  // On the destination the direction to it has no length and gives no heading to turn to, so the
  // rotation must stay as it was on arrival.
  run.t.frames(20, 0.125);
  EXPECT_EQ(run.body().position(), (Vec3{1, 3, 0.5f})) << "left the destination: " << text(run.body().position());
  EXPECT_TRUE(hunt::nearlyEqual(run.body().rotation(), facing)) << "standing on the destination, it keeps its facing";
  EXPECT_EQ(run.animation->currentClip(), "Run");
  EXPECT_TRUE(run.animation->isPlaying("Run")) << "a standing creature still plays Run";
}

TEST(EnemyTest, TheHeightNeverChanges) {
  // The scene's destination is at height 50 and runs out after 40 frames. A new one is drawn in
  // frame 41 and another after at most 499 more, so the 600 frames cover the scene's destination
  // and at least two drawn ones.
  CreatureRun run(R"({"Myself": "Creature/Model", "targetPosition": [30, 50, -20], "timethink": 40})");
  for (int frame = 1; frame <= 600; ++frame) {
    run.t.frames(1);
    // Compared exactly, since even a small drift per frame would add up over a long hunt.
    ASSERT_EQ(run.body().position().y, 3) << "frame " << frame << ": the creature changed its height";
    ASSERT_EQ(run.enemy->targetPosition.y, 3) << "frame " << frame << ": the destination is not at its height";
  }
  EXPECT_GT(hunt::distance(run.body().position(), {0, 3, 0}), 10) << "the creature should have run about";
}

TEST(EnemyTest, RunIsCrossFadedOnMyselfEveryFrame) {
  CreatureRun run(R"({"Myself": "Creature/Model"})");
  run.t.frames(1);
  EXPECT_EQ(run.animation->currentClip(), "Run") << "Run should start with the creature";
  for (int round = 0; round < 3; ++round) {
    // Puts another clip in front, so that Run can only be current again if the creature asks for
    // it on the following frame, not just once at the start.
    run.animation->play("Idle");
    run.t.frames(1);
    EXPECT_EQ(run.animation->currentClip(), "Run") << "Run should come back the next frame";
  }
  // Right after a cross-fade both clips may still play, so half a second passes before Idle must
  // have stopped.
  run.t.frames(30);
  EXPECT_TRUE(run.animation->isPlaying("Run"));
  EXPECT_FALSE(run.animation->isPlaying("Idle")) << "Idle should have faded out";
  EXPECT_TRUE(run.t.diagnostics.empty()) << run.t.diagnostics.front();
}

TEST(EnemyTest, WithoutMyselfItStillRunsAndSaysSoOnce) {
  CreatureRun run(R"({"targetPosition": [10, 0, 0], "timethink": 1000})");
  run.t.frames(10, 0.1);
  // Ten frames of 0.1 s at speed 3 make 3 units along x: the lack of an animation target must not
  // hold up the movement.
  EXPECT_TRUE(hunt::nearlyEqual(run.body().position(), {3, 3, 0})) << text(run.body().position());
  // The model does have an Animation, but nothing refers to it, so no clip may have been started
  // there.
  EXPECT_EQ(run.animation->currentClip(), "");
  ASSERT_EQ(run.t.diagnostics.size(), 1u) << "a missing Myself should be said once";
  EXPECT_NE(run.t.diagnostics[0].find("Myself"), std::string::npos) << run.t.diagnostics[0];
}

}  // namespace
}  // namespace game
