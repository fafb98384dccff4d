// The scoped rifle: trigger timing, what a shot creates and removes, the shot sound switch, the scope's
// effect on the view, the minimap and the gun-view camera, the overlay, and the player's movement pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/debug_draw.h"
#include "engine/engine.h"
#include "engine/immediate_gui.h"
#include "game/game.h"
#include "game/rifle/gun_behaviour.h"
#include "game/rifle/movement.h"
#include "game/rifle/scope_picture.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Rect;
using hunt::Vec3;
using hunt::testing::TestWorld;

constexpr double k60Fps = 1.0 / 60.0;

// The hunt scene's rifle rig. The player's view ("PlayerView") is the rifle's NormalCamera and is kept
// apart from the main camera, so switching the view camera off cannot hide the main camera from the
// rifle. The player's Movement is switched off: the tests set its flags themselves.
constexpr const char* kRigScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "Movement", "enabled": false}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "PlayerView", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
  {"name": "GunView", "components": [{"type": "Camera"}]},
  {"name": "TolvMapSystem", "active": false},
  {"name": "MuzzleSpawn", "position": [0.5, 1, 2], "rotation": [0, 30, 0]},
  {"name": "BulletSpawn", "position": [0.5, 1, 1.5], "rotation": [-10, 20, 0]},
  {"name": "ShellSpawn", "position": [0.6, 1.1, 1], "rotation": [0, 90, 0]},
  {"name": "Rifle", "components": [
    {"type": "Animator"},
    {"type": "AudioSource", "fields": {"clip": {"name": "shot", "length": 0.4}, "playOnAwake": false}},
    {"type": "GunBehaviour", "fields": {
      "crosshairText": "crosshair", "crosshairR": [600, 360, 80, 80],
      "ZoomText": "scope", "ZoomR": [140, 0, 1000, 800],
      "NormalCamera": "PlayerView", "BulletSpawn": "BulletSpawn", "ShellSpawn": "ShellSpawn"}}]}
]})";

struct Rig {
  TestWorld t;

  explicit Rig(std::optional<std::string> soundOn = "True") {
    registerGameComponents(t.registry);
    t.addScene("PlayGame", kRigScene);
    t.addTemplate("GoodBullet", R"({"name": "GoodBullet", "tag": "Bullet", "components": [
      {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "Bullet"}]})");
    t.addTemplate("Muzzle", R"({"name": "Muzzle", "tag": "Flash"})");
    t.addTemplate("Shell", R"({"name": "Shell", "tag": "Shell", "components": [
      {"type": "Rigidbody", "fields": {"useGravity": false}}]})");
    if (soundOn) t.prefs.setString("SoundOn", *soundOn);
    t.startOrThrow("the rifle test scene does not load");
  }

  hunt::InputDriver& input() { return t.world->input().driver(); }
  GunBehaviour& gun() { return t.component<GunBehaviour>("Rifle"); }
  hunt::Animator& animator() { return t.component<hunt::Animator>("Rifle"); }
  hunt::Camera& mainCamera() { return t.component<hunt::Camera>("Main Camera"); }
  hunt::Camera& view() { return t.component<hunt::Camera>("PlayerView"); }
  hunt::Camera& gunView() { return t.component<hunt::Camera>("GunView"); }
  int count(const char* tag) const { return t.world->countWithTag(tag); }
  const std::vector<hunt::gui::DrawCommand>& overlay() { return hunt::gui::of(*t.world).drawList(); }

  // Steps `n` frames and returns the frames (counted from 1 at the first frame of this run) in which a
  // shot left, told by the muzzle flashes, which the rifle never removes.
  std::vector<int> shotFrames(int n, double frameTime, int fire3Frame = 0) {
    std::vector<int> shots;
    for (int frame = 1; frame <= n; ++frame) {
      if (frame == fire3Frame) input().tap("Fire3");
      int before = count("Flash");
      t.world->step(frameTime);
      if (count("Flash") > before) shots.push_back(frame);
    }
    return shots;
  }
};

// ------------------------------------------------------------------------------------------------
// Trigger
// ------------------------------------------------------------------------------------------------

TEST(RifleTrigger, FiresOnlyWithTheScopeUpAndOnlyOnceTheTimerHasPassedTheDelay) {
  struct Case {
    const char* what;
    double frameTime;
    int fire3Frame;  // 0: the scope stays down
    int frames;
    std::vector<int> shots;
  };
  const Case cases[] = {
      {"scope up from the first frame at 60 fps: every 7th frame", k60Fps, 1, 30, {7, 14, 21, 28}},
      // Held with the scope down the trigger pulls on frames 7 and 14, which restarts the timer.
      {"scope raised in frame 15 at 60 fps: the first shot waits for the timer", k60Fps, 15, 30, {21, 28}},
      // Frames of 0.11 s: the timer stands at exactly 0.11 in frames 1, 3 and 5 and pulls in 2, 4, 6.
      {"timer at exactly 0.11 s: no shot", 0.11, 2, 6, {4, 6}},
      {"scope never raised", k60Fps, 0, 30, {}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.input().press("Fire1");
    EXPECT_EQ(rig.shotFrames(c.frames, c.frameTime, c.fire3Frame), c.shots) << c.what;
    const int shots = static_cast<int>(c.shots.size());
    EXPECT_EQ(rig.count("Bullet"), shots) << c.what << ": bullets";
    EXPECT_EQ(rig.count("Shell"), shots) << c.what << ": shells";
    EXPECT_EQ(rig.t.component<hunt::AudioSource>("Rifle").playCount(), shots) << c.what << ": shot sounds";
    EXPECT_TRUE(rig.animator().getBool("shoot")) << c.what << ": the held trigger should show the shoot pose";
    EXPECT_TRUE(rig.t.diagnostics.empty()) << c.what << ": " << rig.t.diagnostics.front();
  }
}

TEST(RifleTrigger, StrictDelayAlsoHoldsBackThePoseWithTheScopeDown) {
  Rig rig;
  rig.input().press("Fire1");
  rig.t.frames(1, 0.11);
  EXPECT_FALSE(rig.animator().getBool("shoot")) << "a trigger at exactly the delay must not pull";
  rig.t.frames(1, 0.11);
  EXPECT_TRUE(rig.animator().getBool("shoot"));
  EXPECT_EQ(rig.count("Shell") + rig.count("Bullet") + rig.count("Flash"), 0) << "the scope is down";
}

TEST(RifleTrigger, ReleasingFire1OrTheShootFalseCommandLowersTheShootPose) {
  Rig rig;
  rig.input().press("Fire1");
  rig.t.frames(8);
  ASSERT_TRUE(rig.animator().getBool("shoot"));
  rig.input().release("Fire1");
  rig.t.frames(1);
  EXPECT_FALSE(rig.animator().getBool("shoot")) << "the pose should drop in the frame Fire1 goes up";

  rig.input().press("Fire1");
  rig.t.frames(8);
  ASSERT_TRUE(rig.animator().getBool("shoot"));
  const hunt::CommandInfo* command = rig.t.registry.find("GunBehaviour")->command("ShootFalse");
  ASSERT_NE(command, nullptr) << "buttons and animation events cannot reach ShootFalse";
  command->run(rig.gun());
  EXPECT_FALSE(rig.animator().getBool("shoot"));
}

// ------------------------------------------------------------------------------------------------
// Shots
// ------------------------------------------------------------------------------------------------

TEST(RifleShot, CreatesShellBulletAndFlashAtTheirSpawnPointsAndPushesThem) {
  Rig rig;
  rig.input().press("Fire1");
  ASSERT_EQ(rig.shotFrames(7, k60Fps, 1), std::vector<int>{7});
  hunt::SceneObject* bullet = rig.t.world->findWithTag("Bullet");
  hunt::SceneObject* shell = rig.t.world->findWithTag("Shell");
  hunt::SceneObject* flash = rig.t.world->findWithTag("Flash");
  ASSERT_TRUE(bullet && shell && flash);
  const std::pair<hunt::SceneObject*, const char*> placed[] = {
      {bullet, "BulletSpawn"}, {shell, "ShellSpawn"}, {flash, "MuzzleSpawn"}};
  for (auto [made, spawnName] : placed) {
    const hunt::Transform& spawn = rig.t.object(spawnName).transform();
    EXPECT_TRUE(hunt::nearlyEqual(made->transform().position(), spawn.position())) << made->name() << " not at " << spawnName;
    EXPECT_TRUE(hunt::nearlyEqual(made->transform().rotation(), spawn.rotation())) << made->name() << " not turned as " << spawnName;
  }

  rig.input().release("Fire1");
  rig.t.frames(1, 0.05);  // physics steps spend the pushes
  // A continuous force over one 0.02 s step on a mass of 1: velocity = force × 0.02.
  const std::pair<hunt::SceneObject*, const char*> pushed[] = {{bullet, "BulletSpawn"}, {shell, "ShellSpawn"}};
  const float push[] = {10, 2};
  for (int i = 0; i < 2; ++i) {
    auto [made, spawnName] = pushed[i];
    const hunt::Rigidbody* body = made->getComponent<hunt::Rigidbody>();
    Vec3 expected = rig.t.object(spawnName).transform().forward() * (push[i] * 0.02f);
    EXPECT_TRUE(hunt::nearlyEqual(body->velocity, expected)) << made->name() << " not pushed along " << spawnName;
    // Torque 10 × Euler angles in [0, 360): each axis spins at 0 to 72 degrees a second after one step.
    Vec3 spin = body->angularVelocity;
    EXPECT_GT(spin.length(), 0) << made->name() << " does not spin";
    for (float axis : {spin.x, spin.y, spin.z}) EXPECT_TRUE(axis >= 0 && axis <= 72) << made->name() << " spins at " << axis;
  }
  EXPECT_NE(bullet->getComponent<hunt::Rigidbody>()->angularVelocity, shell->getComponent<hunt::Rigidbody>()->angularVelocity)
      << "bullet and shell should each draw their own spin";
}

TEST(RifleShot, EveryShellIsRemovedTwoSecondsAfterItsShotWhileBulletsAndFlashesStay) {
  Rig rig(std::nullopt);  // silent shots spend shells all the same
  struct Spent {
    hunt::Ref<hunt::SceneObject> shell;
    double thrownAt;
  };
  std::vector<Spent> shells;
  std::set<hunt::SceneObject*> seen;
  rig.input().tap("Fire3");
  rig.t.frames(1, 0.25);
  rig.input().press("Fire1");
  while (rig.t.world->time().time < 3.5) {
    if (shells.size() == 3) rig.input().release("Fire1");
    rig.t.frames(1, 0.25);
    for (hunt::SceneObject* s : rig.t.world->findAllWithTag("Shell"))
      if (seen.insert(s).second) shells.push_back({s, rig.t.world->time().time});
    for (const Spent& s : shells) {
      bool due = rig.t.world->time().time >= s.thrownAt + 2;
      EXPECT_EQ(static_cast<bool>(s.shell), !due)
          << "shell thrown at " << s.thrownAt << " s, at " << rig.t.world->time().time << " s";
    }
  }
  ASSERT_EQ(shells.size(), 3u) << "frames of 0.25 s with Fire1 held for three frames fire three shots";
  EXPECT_EQ(rig.count("Flash"), 3) << "the rifle must not remove muzzle flashes";
}

TEST(RifleShot, TheShotSoundPlaysOnlyWhenSoundOnIsExactlyTrue) {
  const std::pair<std::optional<std::string>, int> cases[] = {
      {"True", 2}, {"False", 0}, {std::nullopt, 0}, {"true", 0}, {"", 0}};
  for (const auto& [soundOn, plays] : cases) {
    Rig rig(soundOn);
    rig.input().press("Fire1");
    rig.shotFrames(14, k60Fps, 1);
    std::string label = soundOn ? "\"" + *soundOn + "\"" : "a missing key";
    EXPECT_EQ(rig.t.component<hunt::AudioSource>("Rifle").playCount(), plays) << "SoundOn holding " << label;
    EXPECT_EQ(rig.count("Shell"), 2) << "SoundOn holding " << label;
  }
}

// ------------------------------------------------------------------------------------------------
// Scope and view
// ------------------------------------------------------------------------------------------------

TEST(RifleScope, MinimapGunViewZoomAndFieldOfViewFollowTheScope) {
  Rig rig;
  rig.t.frames(1, 0.05);
  EXPECT_TRUE(rig.t.object("TolvMapSystem").activeSelf()) << "the rifle should show the minimap when it starts";
  EXPECT_TRUE(rig.gunView().enabled());
  EXPECT_FLOAT_EQ(rig.mainCamera().fieldOfView, 60);

  // Each frame closes frame time × 3 of the gap: 0.15 at frames of 0.05 s.
  struct Step {
    bool tapFire3;
    float fov;
  };
  const Step steps[] = {{true, 54}, {false, 48.9f}, {true, 50.565f}};
  bool zooming = false;
  for (const Step& s : steps) {
    if (s.tapFire3) {
      rig.input().tap("Fire3");
      zooming = !zooming;
    }
    rig.t.frames(1, 0.05);
    const char* state = zooming ? "scope up" : "scope down";
    EXPECT_EQ(rig.gun().Zooming, zooming);
    EXPECT_EQ(rig.t.object("TolvMapSystem").activeSelf(), !zooming) << state << ": minimap";
    EXPECT_EQ(rig.gunView().enabled(), !zooming) << state << ": gun-view camera";
    EXPECT_EQ(rig.animator().getBool("zoom"), zooming) << state << ": animator zoom";
    EXPECT_NEAR(rig.mainCamera().fieldOfView, s.fov, 1e-3) << state << ": field of view";
  }

  rig.t.frames(1, 0.05);  // lets the last tap go up before the next one
  rig.input().tap("Fire3");
  rig.t.frames(1, 0.5);  // 0.5 × 3 is past the whole gap: the view lands on the zoom, not beyond
  EXPECT_FLOAT_EQ(rig.mainCamera().fieldOfView, 20);
}

TEST(RifleScope, WithTheViewCameraOffZoomAndOverlayRestWhileFiringAndMinimapFollowTheScope) {
  Rig rig;
  rig.view().setEnabled(false);
  rig.mainCamera().fieldOfView = 40;
  rig.animator().setBool("zoom", true);
  rig.gunView().setEnabled(false);

  rig.input().press("Fire1");
  rig.t.frames(7);  // scope down: a working zoom would now reach for 60, "zoom" false and GunView on
  ASSERT_TRUE(rig.animator().getBool("shoot")) << "the trigger pulls in frame 7 whatever the view camera";
  EXPECT_FLOAT_EQ(rig.mainCamera().fieldOfView, 40);
  EXPECT_TRUE(rig.animator().getBool("zoom"));
  EXPECT_FALSE(rig.gunView().enabled());
  EXPECT_TRUE(rig.overlay().empty()) << "no crosshair while the view camera is off";

  EXPECT_EQ(rig.shotFrames(14, k60Fps, 1), (std::vector<int>{7, 14})) << "firing must not depend on the view camera";
  EXPECT_FALSE(rig.t.object("TolvMapSystem").activeSelf()) << "the minimap follows the scope all the same";
  EXPECT_FLOAT_EQ(rig.mainCamera().fieldOfView, 40);
  EXPECT_TRUE(rig.overlay().empty()) << "no scope picture while the view camera is off";
}

// A screen stretched unevenly from the design space: each overlay keeps its shape, scaled by the
// smaller stretch about where the stretch puts its middle, and the scope's body fills beside it.
TEST(RifleScope, OverlayShowsTheCrosshairOrTheScopePictureScaledFromTheDesignSpace) {
  Rig rig;
  hunt::Display& display = hunt::displayOf(*rig.t.world);
  display.width = 2560;  // 2 × the design width
  display.height = 1200;  // 1.5 × the design height
  rig.t.frames(1);
  ASSERT_EQ(rig.overlay().size(), 1u);
  EXPECT_EQ(rig.overlay()[0].kind, hunt::gui::DrawCommand::Kind::Texture);
  EXPECT_EQ(rig.overlay()[0].content, "crosshair");
  EXPECT_EQ(rig.overlay()[0].rect, (Rect{1220, 540, 120, 120}));
  EXPECT_EQ(rig.overlay()[0].depth, 100);

  rig.input().tap("Fire3");
  rig.t.frames(1);
  ASSERT_EQ(rig.overlay().size(), 3u);
  EXPECT_EQ(rig.overlay()[0].content, "scope");
  EXPECT_EQ(rig.overlay()[0].rect, (Rect{530, 0, 1500, 1200}));
  EXPECT_EQ(rig.overlay()[0].depth, 100);
  EXPECT_EQ(rig.overlay()[1].content, "ScopeSide");
  EXPECT_EQ(rig.overlay()[1].rect, (Rect{0, 126, 530, 1074}));
  EXPECT_EQ(rig.overlay()[2].rect, (Rect{2030, 126, 530, 1074}));
  // The painters are told the scene shows only under the see-through bar and round the glass, and
  // again everywhere once the scope is down.
  const std::vector<Rect> shown = hunt::frameViewOf(*rig.t.world).threeD(*rig.t.world).shownIn;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (Rect{0, 0, 2560, 126}));
  EXPECT_FLOAT_EQ(shown[1].x + shown[1].width / 2, 1280);
  EXPECT_FLOAT_EQ(shown[1].y + shown[1].height / 2, 600);
  rig.input().tap("Fire3");
  rig.t.frames(1);
  EXPECT_TRUE(hunt::frameViewOf(*rig.t.world).threeD(*rig.t.world).shownIn.empty());
}

TEST(RifleScope, TheAimRayFindsWhatTheViewCentreIsOn) {
  Rig rig;
  hunt::SceneObject& target = rig.t.world->createObject("Target");
  target.transform().setPosition({0, 1, 10});
  target.addComponent<hunt::BoxCollider>();
  rig.t.frames(1);
  ASSERT_TRUE(rig.gun().hit) << "a box straight ahead of the view should be hit";
  EXPECT_TRUE(hunt::nearlyEqual(rig.gun().hit->point, {0, 1, 9.5f}));
  EXPECT_EQ(rig.gun().hit->collider.get(), target.getComponent<hunt::BoxCollider>());
  const auto& lines = hunt::debugDrawOf(*rig.t.world).lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(hunt::nearlyEqual(lines[0].from, {0, 1, 0}));
  EXPECT_TRUE(hunt::nearlyEqual(lines[0].to, {0, 1, 9.5f}));

  target.transform().setPosition({0, 1, 1001});  // beyond the 1000 units of the ray
  rig.t.frames(1);
  EXPECT_FALSE(rig.gun().hit);
  EXPECT_TRUE(hunt::debugDrawOf(*rig.t.world).lines().empty());
}

TEST(RifleScope, ThePlayersMovementFlagsAreMirroredIntoTheAnimator) {
  Rig rig;
  Movement& movement = rig.t.component<Movement>("Player");
  struct Flags {
    bool walk, aim, aimY;
  };
  const Flags cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}, {false, false, false}};
  for (const Flags& f : cases) {
    movement.Walk = f.walk;
    movement.aim = f.aim;
    movement.aimY = f.aimY;
    rig.t.frames(1);
    EXPECT_EQ(rig.animator().getBool("walk"), f.walk) << "walk " << f.walk << " aim " << f.aim << " aimY " << f.aimY;
    EXPECT_EQ(rig.animator().getBool("aim"), f.aim) << "walk " << f.walk << " aim " << f.aim << " aimY " << f.aimY;
    EXPECT_EQ(rig.animator().getBool("aimY"), f.aimY) << "walk " << f.walk << " aim " << f.aim << " aimY " << f.aimY;
  }
}

// The rifle keeps the gun-view camera and the player's Movement between frames; whatever replaces
// them in the scene must be the one it drives from the next frame on.
TEST(RifleScope, AReplacedGunViewOrPlayerIsTheOneTheRifleFollowsNextFrame) {
  Rig rig;
  rig.t.frames(1);
  hunt::World& w = *rig.t.world;
  auto freshGunView = [&](const char* name) -> hunt::Camera& {
    return w.createObject(name).addComponent<hunt::Camera>();
  };
  auto freshPlayer = [&]() -> Movement& {
    hunt::SceneObject& o = w.createObject("Player 2");
    o.setTag("Player");
    Movement& m = o.addComponent<Movement>();
    m.setEnabled(false);
    return m;
  };
  auto raiseScope = [&](bool up) {
    if (rig.gun().Zooming != up) rig.input().tap("Fire3");
    rig.t.frames(2);
    ASSERT_EQ(rig.gun().Zooming, up);
  };

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  hunt::Camera* expected = &rig.gunView();
  const Case gunViews[] = {
      {"the gun view destroyed and made again", [&] {
         w.destroyNow(rig.t.object("GunView"));
         expected = &freshGunView("GunView");
       }},
      {"the gun view switched off, another one on", [&] {
         expected->object().setActive(false);
         expected = &freshGunView("GunView");
       }},
      {"the gun view renamed, another one named so", [&] {
         expected->object().setName("Old GunView");
         expected = &freshGunView("GunView");
       }},
      {"the camera on the gun view replaced", [&] {
         hunt::SceneObject& holder = expected->object();
         w.destroy(*expected);
         rig.t.frames(1);
         expected = &holder.addComponent<hunt::Camera>();
       }},
  };
  for (const Case& c : gunViews) {
    raiseScope(false);
    c.change();
    raiseScope(true);
    EXPECT_FALSE(expected->enabled()) << c.what << ": the scope is up, the current gun view should be off";
    raiseScope(false);
    EXPECT_TRUE(expected->enabled()) << c.what << ": the scope is down, the current gun view should be on";
  }

  Movement* player = &rig.t.component<Movement>("Player");
  const Case players[] = {
      {"the player destroyed and made again", [&] {
         w.destroyNow(player->object());
         player = &freshPlayer();
       }},
      {"the player retagged, another one tagged so", [&] {
         player->object().setTag("Untagged");
         player = &freshPlayer();
       }},
      {"the player switched off, another one on", [&] {
         player->object().setActive(false);
         player = &freshPlayer();
       }},
  };
  for (const Case& c : players) {
    c.change();
    for (bool walk : {true, false}) {
      player->Walk = walk;
      rig.t.frames(1);
      EXPECT_EQ(rig.animator().getBool("walk"), walk) << c.what << ": the pose should follow the current player";
    }
  }
  EXPECT_TRUE(rig.t.diagnostics.empty()) << rig.t.diagnostics.front();
}

// ------------------------------------------------------------------------------------------------
// Bullet sounds
// ------------------------------------------------------------------------------------------------

// The game hands the bullet-and-hit package its sound switch: a bullet's own audio and the impact
// audio play only while "SoundOn" holds exactly "True".
TEST(BulletSounds, FollowTheSoundSwitchExactly) {
  struct Case {
    std::optional<std::string> soundOn;
    bool plays;
  };
  const Case cases[] = {{"True", true}, {"False", false}, {std::nullopt, false}, {"true", false}, {"", false}};
  for (const Case& c : cases) {
    std::string label = c.soundOn ? "\"" + *c.soundOn + "\"" : "a missing key";
    TestWorld t;
    registerGameComponents(t.registry);
    if (c.soundOn) t.prefs.setString("SoundOn", *c.soundOn);
    t.addScene("PlayGame", R"({"objects": [
        {"name": "Bullet", "components": [{"type": "AudioSource", "enabled": false}, {"type": "Bullet"}]},
        {"name": "Impact", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}},
          {"type": "HitAudio", "fields": {"impactClips": [{"name": "dirt"}]}}]}]})");
    ASSERT_TRUE(t.start());
    hunt::AudioSource& bulletAudio = t.component<hunt::AudioSource>("Bullet");
    hunt::AudioSource& impactAudio = t.component<hunt::AudioSource>("Impact");
    t.frames(1, hunt::Time::kFixedStep);
    EXPECT_EQ(bulletAudio.enabled(), c.plays) << "a flying bullet's sound with SoundOn holding " << label;
    EXPECT_EQ(impactAudio.oneShots().size(), c.plays ? 1u : 0u) << "the impact sound with SoundOn holding " << label;
  }
}

// ------------------------------------------------------------------------------------------------
// A scene without the rifle's surroundings
// ------------------------------------------------------------------------------------------------

TEST(RifleScene, ABareRifleKeepsRunningAndNamesEachMissingReferenceOnce) {
  TestWorld t;
  registerGameComponents(t.registry);
  t.addScene("PlayGame", R"({"objects": [{"name": "Rifle", "components": [{"type": "GunBehaviour"}]}]})");
  ASSERT_TRUE(t.start());
  t.world->input().driver().press("Fire1");
  t.world->input().driver().tap("Fire3");
  t.frames(30);
  t.world->input().driver().tap("Fire3");
  t.frames(30);
  EXPECT_EQ(t.world->roots().size(), 1u) << "nothing should have been created";

  for (const char* missing : {"TolvMapSystem", "MuzzleSpawn", "GoodBullet", "Shell", "NormalCamera", "anim",
                              "\"Player\""}) {
    auto said = std::count_if(t.diagnostics.begin(), t.diagnostics.end(),
                              [&](const std::string& line) { return line.find(missing) != std::string::npos; });
    EXPECT_EQ(said, 1) << "the missing " << missing << " should be said exactly once";
  }
}

// The scope's glass stays round on every screen, and its picture and body cover the screen below
// the HUD's bar exactly once: no strip of unscoped scene beside the glass, no black over the bar.
TEST(ScopeLayout, ThePictureKeepsItsShapeAndTheBodyFillsTheRestBelowTheBar) {
  const hunt::Vec2 native{1280, 800};
  const Rect full{0, 0, 1280, 800};
  struct Case {
    float width, height;
    Rect picture;
  };
  const Case cases[] = {
      {1280, 800, {0, 0, 1280, 800}},      // the design's own shape: nothing beside it
      {1920, 1080, {96, 0, 1728, 1080}},   // 16:9, wider: black left and right
      {2400, 1080, {336, 0, 1728, 1080}},  // a phone's 20:9
      {1024, 768, {0, 64, 1024, 640}},     // 4:3, narrower: black above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + " x " + std::to_string(static_cast<int>(c.height)));
    const ScopeLayout layout = scopeLayout(full, native, {c.width, c.height}, 84);
    EXPECT_NEAR(layout.picture.x, c.picture.x, 0.01f);
    EXPECT_NEAR(layout.picture.y, c.picture.y, 0.01f);
    EXPECT_NEAR(layout.picture.width, c.picture.width, 0.01f);
    EXPECT_NEAR(layout.picture.height, c.picture.height, 0.01f);
    // Every pixel centre below the bar lies in exactly one of the body or the picture's opaque part.
    const float bar = 84 * c.height / 800, k = layout.picture.width / 1280;
    const Rect opaque{layout.picture.x, layout.picture.y + 84 * k, layout.picture.width, layout.picture.height - 84 * k};
    for (float y = 0.5f; y < c.height; y += 7)
      for (float x = 0.5f; x < c.width; x += 7) {
        int covered = opaque.contains({x, y}) ? 1 : 0;
        for (const Rect& r : layout.body()) covered += r.contains({x, y}) ? 1 : 0;
        ASSERT_EQ(covered, y < bar ? (opaque.contains({x, y}) ? 1 : 0) : 1) << "at (" << x << ", " << y << ")";
        // Where the body lets the scene through (the bar, the glass and its blended edge), the
        // painters are told to draw it, and in one rectangle only.
        const float gx = (x - layout.picture.x - layout.picture.width / 2) / (kGlassAcross * layout.picture.width);
        const float gy = (y - layout.picture.y - layout.picture.height / 2) / (kGlassUp * layout.picture.height);
        const float glassEdge = 1 + (kGlassEdge - 0.5f) / 308;
        const bool seen = y < bar || gx * gx + gy * gy <= glassEdge * glassEdge;
        int shown = 0;
        for (const Rect& r : layout.shown()) shown += r.contains({x, y}) ? 1 : 0;
        ASSERT_LE(shown, 1) << "shown twice at (" << x << ", " << y << ")";
        ASSERT_TRUE(!seen || shown == 1) << "the scene is cut off at (" << x << ", " << y << ")";
      }
  }
  const Rect square = keptShape({590, 350, 100, 100}, native, {2400, 1080});
  EXPECT_FLOAT_EQ(square.width, square.height) << "the crosshair is pulled out of its square";
  EXPECT_FLOAT_EQ(square.x + square.width / 2, 1200);
  EXPECT_FLOAT_EQ(square.y + square.height / 2, 540);
}

}  // namespace
}  // namespace game
