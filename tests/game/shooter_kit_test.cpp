// The shooter kit as the wolf hunt's player carries it: the weapon's shots, magazine and reloads, its
// rays and what they leave, the player controller's running, jumping and damage, the two rotations and
// the weapon sway.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "game/game.h"
#include "game/gui_screens/wolf.h"
#include "game/shooter_kit/generic_shooter.h"
#include "game/shooter_kit/playercontroller.h"
#include "game/shooter_kit/raycastfire.h"
#include "game/shooter_kit/weapon_sway.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Vec3;
using hunt::testing::TestWorld;

// The path spells out the nesting built in rigScene, so renaming or moving an object there breaks
// the lookups by path here.
constexpr const char* kGun = "Player/Cam/Root/Gun";

// The kit's rig: ready clip 0.2 s, shot clip 0.11 s at speed 1.1 (a shot every 0.1 s), reload 1 s, and a
// wall 20 units ahead of the view.
std::string rigScene(const std::string& wallTag = "Untagged", int projectiles = 1) {
  // The JSON is raw text with two splices, the projectile count and the wall's tag. The mask is
  // all 32 bits less 256, so bit 8, the player's own layer, is left out of the rays. The wall
  // carries a Wolf so that damage can be read from its health; 1000 points outlast the shots fired
  // here, and zero senseRange and walkSpeed are meant to keep it in place as a target.
  return R"({"objects": [
    {"name": "Ground", "components": [{"type": "GroundCollider"}]},
    {"name": "Player", "tag": "Player", "layer": 8, "components": [{"type": "FirstPersonInput"},
      {"type": "CharacterController"},
      {"type": "playercontroller", "fields": {"mycamera": "Player/Cam", "weaponRoot": "Player/Cam/Root",
        "myAudioSource": "Player", "footSounds": [{"name": "Step", "length": 0.3}]}},
      {"type": "AudioSource", "fields": {"playOnAwake": false}}, {"type": "playerrotate"}],
     "children": [{"name": "Cam", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "Camera", "fields": {"fieldOfView": 65}}, {"type": "camerarotate"}],
       "children": [
         {"name": "WeaponCam", "components": [{"type": "Camera", "fields": {"fieldOfView": 32}}]},
         {"name": "Firer", "components": [{"type": "raycastfire", "fields": {"mask": 4294967039,
           "impactnormal": "Mark", "impactblood": "Blood"}}]},
         {"name": "Root", "components": [{"type": "Animator"}], "children": [
           {"name": "Gun", "components": [
             {"type": "genericShooter", "fields": {"normalposition": [0.2, -0.3, 0.5], "aimposition": [0, -0.2, 0.4],
               "retractPos": [0.3, -0.6, 0.2], "speed": 2, "weaponcamera": "Player/Cam/WeaponCam", "player": "Player",
               "weaponRoot": "Player/Cam/Root", "myAudioSource": "Player/Cam/Root/Gun",
               "fireAudioSource": "Player/Cam/Root/Gun/FireAudio", "readySound": {"name": "Ready", "length": 0.2},
               "reloadSound": {"name": "Reload", "length": 1}, "fireSound": {"name": "Shot", "length": 0.3},
               "emptySound": {"name": "Empty", "length": 0.2}, "muzzle": "Player/Cam/Root/Gun/Muzzle",
               "rayfirer": "Player/Cam/Firer", "shell": "Casing", "shellPos": "Player/Cam/Root/Gun",
               "shellejectdelay": 0.1, "clipShell": "Player/Cam/Root/Gun/Clip", "projectilecount": )" +
         std::to_string(projectiles) + R"(}},
             {"type": "Animation", "fields": {"clips": [{"name": "ready", "length": 0.2, "loop": false},
               {"name": "reload", "length": 1, "loop": false}, {"name": "fire", "length": 0.11, "loop": false}]}},
             {"type": "AudioSource", "fields": {"playOnAwake": false}},
             {"type": "weaponSway", "fields": {"myCamera": "Player/Cam"}}],
            "children": [{"name": "FireAudio", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
              {"name": "Muzzle", "components": [{"type": "ParticleSystem"}],
               "children": [{"name": "Smoke", "components": [{"type": "ParticleSystem"}]}]},
              {"name": "Clip"}]}]}]}]},
    {"name": "Wall", "tag": ")" + wallTag + R"(", "position": [0, 1.6, 20],
     "components": [{"type": "BoxCollider", "fields": {"size": [40, 40, 1]}}, {"type": "Wolf", "fields": {"health": 1000,
       "senseRange": 0, "walkSpeed": 0}}]}
  ]})";
}

// A started world holding the rig. Components are registered and templates added before the scene
// starts, because the scene refers to both by name. One frame has already run when the constructor
// returns, so a test's own frame counts begin one frame later than the world's.
struct Rig {
  TestWorld t;
  explicit Rig(const std::string& scene = rigScene()) {
    registerGameComponents(t.registry);
    // These names match the rig's impactnormal, impactblood and shell fields; marks() later finds
    // the impacts by the same names.
    t.addTemplate("Mark", R"({"name": "Mark"})");
    t.addTemplate("Blood", R"({"name": "Blood"})");
    t.addTemplate("Casing", R"({"name": "Casing", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]})");
    t.addScene("Hunt", scene);
    t.startOrThrow("the rig did not load");
    t.frames(1);
  }
  genericShooter& gun() { return t.component<genericShooter>(kGun); }
  playercontroller& player() { return t.component<playercontroller>("Player"); }
  // Shots are counted by the particles Smoke, a child of the muzzle, has emitted. This holds as
  // long as one shot emits one particle there, however many rays it sends.
  int shots() { return static_cast<int>(t.object("Player/Cam/Root/Gun/Muzzle/Smoke").getComponent<hunt::ParticleSystem>()->emitted()); }
  // A press stays held across frames until release() is called; tests that want a single shot use
  // the driver's tap instead.
  void press(const char* name) { t.world->input().driver().press(name); }
  void release(const char* name) { t.world->input().driver().release(name); }
  // Counts the one-shots on the gun's own source. Firing has a separate source, FireAudio, so
  // shots do not add to this number.
  int emptyClicks() { return static_cast<int>(t.component<hunt::AudioSource>(kGun).oneShots().size()); }
  // Looks at the wall's direct children, so it relies on an impact being parented to the object
  // the ray struck.
  size_t marks(const char* name) {
    size_t n = 0;
    for (hunt::SceneObject* c : t.object("Wall").children()) n += c->name() == name;
    return n;
  }
};

TEST(ShooterWeaponTest, HoldingTheTriggerFiresOncePerShotClipAndNotDuringTheReadyClip) {
  Rig rig;
  rig.press("Fire1");
  // With the rig's own first frame this makes 11 frames, about 0.18 s, just inside the 12 frames
  // of the ready clip.
  rig.t.frames(10);
  EXPECT_EQ(rig.shots(), 0) << "no shot may cut the 0.2 s ready clip short";
  rig.t.frames(62);  // up to 1.2 s
  // About 1 s remains after the ready clip, which gives some 10 shots at 0.1 s each; the bounds of
  // 9 and 11 leave room for frame rounding.
  EXPECT_GE(rig.shots(), 9) << "a shot every 0.1 s while the trigger is held";
  EXPECT_LE(rig.shots(), 11) << "the trigger repeats once per shot clip, not once per frame";
  // At most 11 of the 20 rounds are gone by now, so no reload has touched the magazine and the
  // plain subtraction holds.
  EXPECT_EQ(rig.gun().currentammo, 20 - rig.shots());
  EXPECT_EQ(rig.t.object("Player/Cam/Root/Gun/Muzzle").getComponent<hunt::ParticleSystem>()->emitted(), rig.shots())
      << "every shot emits one particle from every muzzle system";
  EXPECT_EQ(rig.marks("Mark"), static_cast<size_t>(rig.shots())) << "every shot's ray should strike the wall";
}

TEST(ShooterWeaponTest, TheTwentiethShotEmptiesTheMagazineAndTheReloadRefillsItAtOnce) {
  Rig rig;
  rig.press("Fire1");
  // Both loops share this counter, which caps them at about 600 frames, or 10 s, so a weapon that
  // stops firing or reloading fails the test instead of hanging it.
  int frames = 0;
  while (rig.gun().currentammo > 0 && frames++ < 600) rig.t.frames(1);
  ASSERT_EQ(rig.gun().currentammo, 0);
  EXPECT_EQ(rig.shots(), 20);
  while (rig.gun().currentammo == 0 && frames++ < 600) rig.t.frames(1);
  EXPECT_EQ(rig.gun().currentammo, 20) << "the reload moves the rounds at its start";
  // The 20 rounds came out of the reserve, so 180 left means it held 200 before this reload.
  EXPECT_EQ(rig.gun().ammo, 180);
  EXPECT_TRUE(rig.gun().reloading());
  EXPECT_FALSE(rig.t.object("Player/Cam/Root/Gun/Clip").activeSelf()) << "the magazine is out for half the reload";
  // Half of the reload, 30 frames, has passed, so the magazine is back in view, while the full 60
  // frames have not, so firing is still blocked.
  rig.t.frames(54);  // 0.9 s of the 1 s reload
  EXPECT_EQ(rig.shots(), 20) << "no shot while reloading";
  EXPECT_TRUE(rig.t.object("Player/Cam/Root/Gun/Clip").activeSelf());
  // This reaches 66 frames, 6 past the end of the reload, which is one shot interval. The trigger
  // has been held since the start, so no new press is needed.
  rig.t.frames(12);
  EXPECT_FALSE(rig.gun().reloading());
  EXPECT_GT(rig.shots(), 20) << "firing resumes after the reload";
}

TEST(ShooterWeaponTest, AShortReserveFillsTheMagazineWithWhatIsLeft) {
  Rig rig;
  // With the rig's first frame this is 16 frames, past the 12 of the ready clip, so the weapon can
  // answer the trigger at once. Other tests here wait the same way.
  rig.t.frames(15);
  rig.gun().ammo = 5;
  // One round is left so that a single shot empties the magazine and brings on the reload, which
  // then finds 5 rounds in reserve instead of a full 20.
  rig.gun().currentammo = 1;
  rig.press("Fire1");
  rig.t.frames(12);
  // The trigger is let go well before the 1 s reload ends; held on, it would fire some of the five
  // rounds and spoil the counts below.
  rig.release("Fire1");
  rig.t.frames(1);
  EXPECT_EQ(rig.gun().currentammo, 5);
  EXPECT_EQ(rig.gun().ammo, 0);
  EXPECT_EQ(rig.gun().ammoToReload, 5) << "a short reload shrinks every later one";
}

TEST(ShooterWeaponTest, WithNothingLeftEachPressClicksOnce) {
  Rig rig;
  rig.t.frames(15);
  rig.gun().ammo = 0;
  rig.gun().currentammo = 0;
  rig.press("Fire1");
  rig.t.frames(30);
  EXPECT_EQ(rig.emptyClicks(), 1) << "holding the trigger should not click again";
  rig.release("Fire1");
  // The released state has to last for some frames, or the next press would look like the same
  // hold going on.
  rig.t.frames(2);
  rig.press("Fire1");
  rig.t.frames(2);
  // The count is a running total: the first click lasts 0.2 s and is long over, yet it is still
  // included.
  EXPECT_EQ(rig.emptyClicks(), 2);
  EXPECT_EQ(rig.shots(), 0);
}

TEST(ShooterWeaponTest, EachRayOfAShotHasItsOwnSpread) {
  for (int projectiles : {1, 8}) {
    SCOPED_TRACE(projectiles);
    Rig rig(rigScene("Untagged", projectiles));
    rig.t.frames(15);
    rig.t.world->input().driver().tap("Fire1");
    rig.t.frames(3);
    EXPECT_EQ(rig.shots(), 1);
    // Equal points collapse in the set, so its size matches the ray count only if no two rays
    // landed together. Depth is left out because the wall's face is flat.
    std::set<std::tuple<float, float>> points;
    for (hunt::SceneObject* mark : rig.t.object("Wall").children())
      points.emplace(mark->transform().position().x, mark->transform().position().y);
    EXPECT_EQ(points.size(), static_cast<size_t>(projectiles)) << "rays of one shot struck the same point";
    // One ray leaves 950 and eight leave 600, so the damage is per ray even though the shot counts
    // once.
    EXPECT_EQ(rig.t.component<Wolf>("Wall").health, 1000 - 50.0f * projectiles) << "each ray sends its Damage";
  }
}

TEST(ShooterWeaponTest, TheImpactFollowsTheTagOfWhatTheRayHit) {
  struct Case {
    const char* tag;
    size_t marks, blood;
  };
  // The three rows cover an ordinary surface, a tag that bleeds, and a tag that leaves no impact
  // at all.
  for (const Case& c : {Case{"Untagged", 1, 0}, Case{"enemy", 0, 1}, Case{"wolf", 0, 0}}) {
    SCOPED_TRACE(c.tag);
    Rig rig(rigScene(c.tag));
    rig.t.frames(15);
    rig.t.world->input().driver().tap("Fire1");
    rig.t.frames(3);
    EXPECT_EQ(rig.marks("Mark"), c.marks);
    EXPECT_EQ(rig.marks("Blood"), c.blood);
    EXPECT_EQ(rig.t.component<Wolf>("Wall").health, 950) << "a tag outside the table still takes the damage";
  }
}

TEST(ShooterWeaponTest, NoShotWhileRunningAndNoRunningWhileAiming) {
  Rig rig;
  rig.t.frames(15);
  // Fire2 runs, Fire3 aims and Fire1 fires. All three stay held to the end, so the second half
  // shows aiming overriding a run button that is still down.
  rig.press("Fire2");
  rig.press("Fire1");
  rig.t.frames(20);
  EXPECT_TRUE(rig.player().running);
  EXPECT_EQ(rig.shots(), 0) << "the weapon fired while the player ran";
  rig.press("Fire3");
  rig.t.frames(20);
  EXPECT_FALSE(rig.player().running) << "the player ran while aiming";
  EXPECT_FALSE(rig.player().canrun);
  EXPECT_GT(rig.shots(), 0);
  // The spread lives in two places: the gun chooses it and the ray firer uses it, so the aiming
  // value must have been passed on.
  EXPECT_EQ(rig.t.component<raycastfire>("Player/Cam/Firer").inaccuracy, rig.gun().spreadAim);
  EXPECT_TRUE(rig.t.component<weaponSway>(kGun).doaim);
}

TEST(ShooterWeaponTest, TheRetractedWeaponCannotFireUntilItIsReadyAgain) {
  Rig rig;
  rig.t.frames(15);
  rig.gun().doRetract();
  rig.press("Fire1");
  rig.t.frames(20);
  EXPECT_EQ(rig.shots(), 0);
  rig.gun().doNormal();
  // The trigger is still down from before doNormal(), so firing resumes without a fresh press.
  rig.t.frames(30);
  EXPECT_GT(rig.shots(), 0);
}

TEST(ShooterWeaponTest, SwitchedOffInputStopsTheWholeRig) {
  Rig rig;
  rig.t.frames(15);
  // Only the input component is switched off. The driver still holds the button and both axes, so
  // weapon, walking and turning must all take their input through this component.
  rig.t.component<hunt::FirstPersonInput>("Player").setEnabled(false);
  rig.press("Fire1");
  rig.t.world->input().driver().setAxis("Vertical", 1);
  rig.t.world->input().driver().setAxis("Mouse X", 1);
  rig.t.frames(30);
  EXPECT_EQ(rig.shots(), 0);
  EXPECT_EQ(rig.t.object("Player").transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(rig.t.object("Player").transform().eulerAngles().y, 0);
  rig.t.component<hunt::FirstPersonInput>("Player").setEnabled(true);
  rig.t.frames(30);
  EXPECT_GT(rig.shots(), 0);
  // Mouse X turns the player while it walks, so the path curves; the distance from the start is
  // measured instead of one axis.
  EXPECT_GT(rig.t.object("Player").transform().position().length(), 0.5f);
}

TEST(ShellTest, ACasingClinksWhenItLandsAndIsGoneAfterItsTime) {
  TestWorld t;
  registerGameComponents(t.registry);
  t.addScene("S", R"({"objects": [{"name": "Ground", "components": [{"type": "GroundCollider"}]},
      {"name": "Casing", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody"},
        {"type": "BoxCollider", "fields": {"size": [0.02, 0.02, 0.05]}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "shell", "fields": {"myAudioSource": "Casing", "shellsounds": [{"name": "Clink", "length": 0.2}]}}]}]})");
  ASSERT_TRUE(t.start());
  // This test has no Rig, so counting starts at zero: 0.1 s is too short for a fall from 0.5, 66
  // frames leave time to land, and 126 frames pass the 2 s lifetime.
  t.frames(6);
  EXPECT_EQ(t.component<hunt::AudioSource>("Casing").playCount(), 0) << "it clinked in the air";
  t.frames(60);
  EXPECT_EQ(t.component<hunt::AudioSource>("Casing").playCount(), 1) << "one clink on landing";
  // The list of sounds has a single entry, so the clip chosen is known in advance.
  EXPECT_EQ(t.component<hunt::AudioSource>("Casing").clip.name, "Clink");
  t.frames(60);
  EXPECT_EQ(t.world->findByPath("Casing"), nullptr) << "the casing should be gone after 2 s";
}

// --- Player controller and rotations ---------------------------------------------------------------

TEST(PlayerControllerTest, TwoBitesOfFiftyRemoveThePlayerAtTheNextStep) {
  Rig rig;
  hunt::SceneObject& player = rig.t.object("Player");
  player.sendMessageUpwards("Damage", 50.0f);
  rig.t.frames(2);
  EXPECT_TRUE(player.alive());
  player.sendMessageUpwards("Damage", 50.0f);
  rig.t.frames(2);
  // The search goes by tag because the reference above may no longer point to a live object once
  // the player is removed.
  EXPECT_EQ(rig.t.world->findWithTag("Player"), nullptr);
}

TEST(PlayerControllerTest, NoJumpInTheFirstSecondsAndOneJumpPerIntervalAfterLanding) {
  Rig rig;
  // Jump is held for the whole test, so the spacing of later jumps comes from the controller and
  // not from new presses.
  rig.press("Jump");
  auto height = [&] { return rig.t.object("Player").transform().position().y; };
  rig.t.frames(66);  // to 1.1 s
  EXPECT_EQ(height(), 0) << "a jump started before 1.2 s of game time";
  std::vector<int> takeoffs;
  bool airborne = false;
  for (int f = 67; f <= 60 * 6; ++f) {
    rig.t.frames(1);
    // A take-off is recorded only on the frame the height first passes 0.01. The flag must be
    // updated after this check, or no take-off would ever be seen.
    if (height() > 0.01f && !airborne) takeoffs.push_back(f);
    airborne = height() > 0.01f;
  }
  ASSERT_GE(takeoffs.size(), 2u);
  // The interval of 1.5 s is 90 frames.
  EXPECT_GE(takeoffs[1] - takeoffs[0], 60 * 1.5) << "the next jump came sooner than 1.5 s after the first";
}

TEST(PlayerControllerTest, RotationsFollowTheMouseSlowerWhileAimingAndThePitchStopsAtItsLimits) {
  Rig rig;
  auto& yaw = rig.t.object("Player").transform();
  rig.t.world->input().driver().setAxis("Mouse X", 1);
  rig.t.frames(1);
  EXPECT_NEAR(yaw.eulerAngles().y, 6, 1e-3);
  rig.press("Fire3");
  rig.t.frames(1);
  // The first frame turned 6 degrees and the aiming one adds 2, which makes 8.
  EXPECT_NEAR(yaw.eulerAngles().y, 8, 1e-3) << "aiming turns at sensitivity 2";
  rig.t.world->input().driver().setAxis("Mouse X", 0);
  rig.t.world->input().driver().setAxis("Mouse Y", 10);
  rig.t.frames(10);
  // Angles read back between 0 and 360, so a pitch of -70 appears as 290.
  EXPECT_NEAR(rig.t.object("Player/Cam").transform().localEulerAngles().x, 290, 1e-2) << "pitch past 70 degrees";
  rig.t.world->input().driver().setAxis("Mouse Y", -10);
  // The pitch now has to cross from one limit to the other, 140 degrees, so it gets twice as many
  // frames.
  rig.t.frames(20);
  EXPECT_NEAR(rig.t.object("Player/Cam").transform().localEulerAngles().x, 70, 1e-2);
}

// --- Weapon sway ---------------------------------------------------------------------------------

TEST(WeaponSwayTest, TheTiltFollowsTheTurnRateRoundedDownAndLimited) {
  struct Case {
    float degreesPerSecond;
    bool aiming;
    float tilt;
  };
  // 10 giving 0 and -10 giving -1 shows rounding towards minus infinity, not towards zero. The
  // limit is 15 either way, or 2.5 while aiming; as 2.5 is not whole, the limit must apply after
  // the rounding.
  for (const Case& c : {Case{10, false, 0}, Case{-10, false, -1}, Case{400, false, 15}, Case{400, true, 2.5f},
                        Case{-400, false, -15}, Case{0, false, 0}, Case{100, false, 5}}) {
    SCOPED_TRACE(std::to_string(c.degreesPerSecond) + (c.aiming ? " aiming" : ""));
    TestWorld t;
    registerGameComponents(t.registry);
    // Starting at 180 degrees keeps the turn clear of the wrap at 0 and 360: the fastest case
    // moves 20 degrees in three frames, to 200 or 160.
    t.addScene("S", R"({"objects": [{"name": "Cam", "rotation": [0, 180, 0]},
        {"name": "Gun", "components": [{"type": "weaponSway", "fields": {"myCamera": "Cam"}}]}]})");
    ASSERT_TRUE(t.start());
    t.frames(1);
    t.component<weaponSway>("Gun").doaim = c.aiming;
    for (int i = 0; i < 3; ++i) {
      // A frame is a sixtieth of a second, so 400 degrees per second becomes about 6.67 degrees
      // here.
      t.object("Cam").transform().rotate({0, c.degreesPerSecond / 60, 0});
      t.frames(1);
    }
    EXPECT_EQ(t.component<weaponSway>("Gun").Ytilt, c.tilt);
    EXPECT_EQ(t.component<weaponSway>("Gun").Xtilt, 0);
  }
}

TEST(WeaponSwayTest, APausedFrameLeavesThePoseAlone) {
  TestWorld t;
  registerGameComponents(t.registry);
  // The gun starts at 10 degrees instead of 0, so a pose reset to zero would be noticed as well as
  // a broken one.
  t.addScene("S", R"({"objects": [{"name": "Cam"}, {"name": "Gun", "rotation": [0, 10, 0],
      "components": [{"type": "weaponSway", "fields": {"myCamera": "Cam"}}]}]})");
  ASSERT_TRUE(t.start());
  t.frames(1);
  t.world->setTimeScale(0);
  // The camera really turns while time stands still, so a turn rate worked out here would divide 5
  // degrees by zero seconds.
  t.object("Cam").transform().rotate({0, 5, 0});
  t.frames(3);
  EXPECT_NEAR(t.object("Gun").transform().localEulerAngles().y, 10, 1e-3) << "a frame of zero length broke the pose";
}

}  // namespace
}  // namespace game
