// Bullets: flight by ray casts, hits on receivers, masks, lifetime, the sound gate; the hit-receiver
// base (root object, hit sound) and the impact audio.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/bullet_hit.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// Flies bullets through small worlds in fixed physics steps and checks what they strike, when they
// end and whether they may be heard. Recorder stands in as the receiver: a bullet's ray finds a
// collider, the receivers on that object are told, and the bullet is destroyed. Most flight tests
// run one step per frame, so distances can be worked out as speed times kStep. The sound gate
// belongs to a world and is shared by bullets, hit sounds and impact audio, which is why tests set
// it on the world and not on a component.
constexpr double kStep = Time::kFixedStep;

::testing::AssertionResult near(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
  if (nearlyEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << formatVec3(actual) << ", expected " << formatVec3(expected);
}

// Remembers every hit it receives.
class Recorder : public HitReceiver {
 public:
  struct Call {
    RaycastHit hit;
    // Kept for comparing addresses. The bullet is destroyed after its hit, so this pointer must
    // not be followed once the step is over.
    Bullet* bullet;
    bool bulletAlive;
  };
  void onHit(const RaycastHit& hit, Bullet& bullet) override {
    // alive() is read during the call, because afterwards the bullet is gone and the answer would
    // be lost. The base class still runs, so a Recorder behaves like an ordinary receiver.
    calls.push_back({hit, &bullet, bullet.alive()});
    HitReceiver::onHit(hit, bullet);
  }
  // Registers the base receiver's data fields for Recorder too, which lets scenes set RootObject
  // and hitSounds on it.
  static void reflect(TypeBuilder<Recorder>& t) { reflectReceiver(t); }
  std::vector<Call> calls;
};

class BulletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.registry.add<Recorder>("Recorder");
    ASSERT_TRUE(t.start());
  }

  // A target sphere of radius 1 with a recorder.
  Recorder& target(std::string name, Vec3 position, int layer = 0) {
    SceneObject& o = t.world->createObject(std::move(name));
    o.transform().setPosition(position);
    o.setLayer(layer);
    // With radius 1 the surface facing the bullet lies one unit before the centre: a target at z =
    // 50 is struck at z = 49.
    o.addComponent<SphereCollider>().radius = 1;
    return o.addComponent<Recorder>();
  }
  // A bullet at the origin heading along +z.
  Bullet& fire(float speed = 300, float lifeTime = 3, LayerMask mask = kAllLayers) {
    SceneObject& o = t.world->createObject("Bullet");
    Bullet& b = o.addComponent<Bullet>();
    // These are set before the first step runs, so the whole flight uses them. The object's
    // transform is left at its default, which puts the bullet at the origin.
    b.speed = speed;
    b.lifeTime = lifeTime;
    b.mask = mask;
    return b;
  }
  // One physics step per frame.
  void steps(int n) { t.frames(n, kStep); }

  TestWorld t;
};

TEST_F(BulletTest, HitsTheSphereInItsPathOnceThenIsGone) {
  Recorder& near1 = target("Stag", {0, 0, 50});
  Recorder& second = near1.object().addComponent<Recorder>();
  Recorder& aside = target("Aside", {5, 0, 50});
  Bullet& bullet = fire();
  // A Ref turns false when its target is destroyed, whereas the plain reference would dangle.
  // After the hit the test therefore asks the handle and uses the reference for nothing but its
  // address.
  Ref<Bullet> handle = &bullet;

  steps(8);  // 6 units a step: 48 units flown, the sphere's surface is at 49
  EXPECT_TRUE(near1.calls.empty()) << "the bullet hit before reaching the target";
  EXPECT_TRUE(near(bullet.transform().position(), {0, 0, 48}));

  // The ninth step covers z = 48 to 54 and so crosses the surface at 49. The hit point is where
  // the ray enters the sphere, not where the step would have ended.
  steps(1);
  ASSERT_EQ(near1.calls.size(), 1u) << "the struck object's receiver should hear the hit once";
  const Recorder::Call& call = near1.calls[0];
  EXPECT_EQ(call.hit.object, &near1.object());
  EXPECT_TRUE(near(call.hit.point, {0, 0, 49}));
  EXPECT_EQ(call.bullet, &bullet) << "the receiver should be given the bullet that struck it";
  EXPECT_TRUE(call.bulletAlive);
  EXPECT_EQ(second.calls.size(), 1u) << "every receiver on the struck object hears the hit";
  EXPECT_TRUE(aside.calls.empty());
  EXPECT_FALSE(handle) << "a bullet that struck something must be gone at once";

  steps(20);
  EXPECT_EQ(near1.calls.size(), 1u);
}

TEST_F(BulletTest, StrikesOnlyTheFirstTargetWhenAFrameHasManySteps) {
  Recorder& first = target("First", {0, 0, 30});
  Recorder& behind = target("Behind", {0, 0, 45});
  fire();
  // At 6 units a step, First's surface at 29 is crossed in the fifth step and Behind's at 44 would
  // be crossed in the eighth. Both fall in the same frame, so the bullet has to stop between steps
  // and not at the frame's end.
  t.frames(1, 0.2);  // ten physics steps in one frame
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_TRUE(behind.calls.empty()) << "the bullet flew on after its hit and struck a second target";
}

TEST_F(BulletTest, HitsATargetRightInFrontOnItsFirstStep) {
  // The sphere spans z = 1 to 3 and the first step goes from 0 to 6. A test of the end position
  // alone would miss it, so the ray must start from where the bullet was fired.
  Recorder& close = target("Close", {0, 0, 2});
  Ref<Bullet> bullet = &fire();
  steps(1);
  EXPECT_EQ(close.calls.size(), 1u) << "a target within the first step was flown through";
  EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, AMissFliesOnAndEndsAfterItsLifeTime) {
  Recorder& aside = target("Aside", {3, 0, 20});
  Bullet& bullet = fire(100, 1);
  Ref<Bullet> handle = &bullet;
  // At 100 units a second each step covers 2 units: 49 steps give z = 98 after 0.98 s, and the
  // fiftieth completes the 1 s life time. Aside spans x = 2 to 4, clear of the path along x = 0.
  steps(49);
  ASSERT_TRUE(handle) << "the bullet ended before its life time";
  EXPECT_TRUE(near(bullet.transform().position(), {0, 0, 98}));
  steps(1);
  EXPECT_FALSE(handle) << "the bullet should end after 1 s of flight";
  EXPECT_TRUE(aside.calls.empty());
}

TEST_F(BulletTest, TheMaskDecidesWhichLayersAreHit) {
  struct Case {
    const char* name;
    LayerMask mask;
    const char* struck;
  };
  // Near is on layer 3 and Far on layer 0, in line behind it. Leaving out layer 3 has to let the
  // bullet pass through Near and go on to strike Far, not merely ignore the hit.
  const Case cases[] = {
      {"all layers", kAllLayers, "Near"},
      {"near's layer left out", kAllLayers & ~layerBit(3), "Far"},
      {"only near's layer", layerBit(3), "Near"},
      {"no layer", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps targets and recorded hits of one mask out of the next.
    TestWorld w;
    ASSERT_TRUE(w.start());
    auto make = [&](const char* name, float z, int layer) -> SceneObject& {
      SceneObject& o = w.world->createObject(name);
      o.transform().setPosition({0, 0, z});
      o.setLayer(layer);
      o.addComponent<SphereCollider>();
      return o;
    };
    make("Near", 10, 3);
    make("Far", 20, 0);
    SceneObject& b = w.world->createObject("Bullet");
    // Speed stays at the component's default, which has to carry the bullet as far as Far within
    // the ten steps (0.2 s) run below.
    b.addComponent<Bullet>().mask = c.mask;
    // Names are appended, so a bullet that struck both targets would give "NearFar" and fail in
    // each case.
    std::string struck;
    // The bullet's receivers live on the targets, so watch both through a recorder each.
    for (const char* name : {"Near", "Far"}) w.object(name).addComponent<Recorder>();
    w.frames(10, kStep);
    for (const char* name : {"Near", "Far"})
      if (!w.object(name).getComponent<Recorder>()->calls.empty()) struck += name;
    EXPECT_EQ(struck, c.struck);
  }
}

TEST_F(BulletTest, AudioSourceIsOnExactlyWhileTheGateAllowsSound) {
  struct Case {
    const char* gate;  // what the world was handed
    std::optional<bool> allows;  // nullopt: no gate at all
    bool enabled;
  };
  const Case cases[] = {{"allowing", true, true}, {"refusing", false, false}, {"none", std::nullopt, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("gate: ") + c.gate);
    TestWorld w;
    ASSERT_TRUE(w.start());
    // The "none" case skips this call, so it covers a world that never had a gate; such a world
    // lets bullets sound.
    if (c.allows) setBulletSoundGate(*w.world, [allows = *c.allows](World&) { return allows; });
    SceneObject& b = w.world->createObject("Bullet");
    AudioSource& source = b.addComponent<AudioSource>();
    // The source starts in the opposite state to the expected one. The test can then pass only if
    // the bullet switches it, both on and off.
    source.setEnabled(!c.enabled);
    b.addComponent<Bullet>();
    w.frames(1, kStep);
    EXPECT_EQ(source.enabled(), c.enabled);
  }
}

TEST_F(BulletTest, TheSoundGateIsAskedInEveryStep) {
  bool allowed = true;
  // The lambda captures by reference, so changing the local below changes the gate's answer
  // without setting a new gate.
  setBulletSoundGate(*t.world, [&allowed](World&) { return allowed; });
  Bullet& bullet = fire();
  AudioSource& source = bullet.object().addComponent<AudioSource>();
  steps(1);
  EXPECT_TRUE(source.enabled());
  allowed = false;
  steps(1);
  EXPECT_FALSE(source.enabled()) << "switching the sound off mid-flight should silence the bullet";
  allowed = true;
  steps(1);
  EXPECT_TRUE(source.enabled());
}

// Frames come faster than physics steps (0.01 s against 0.02 s): a bullet whose first frame has no
// step must not whiz for that frame with the sound switched off.
TEST_F(BulletTest, ABulletFiredWithTheSoundOffIsSilentFromItsFirstFrame) {
  setBulletSoundGate(*t.world, [](World&) { return false; });
  t.addTemplate("Whizzer", R"({"name": "Whizzer", "components": [{"type": "Bullet"},
      {"type": "AudioSource", "fields": {"clip": {"name": "BulletWhiz", "length": 0.3}, "playOnAwake": true}}]})");
  SceneObject* o = t.world->instantiate("Whizzer", {}, {});
  ASSERT_NE(o, nullptr);
  const AudioSource& source = *o->getComponent<AudioSource>();
  for (int frame = 1; frame <= 3; ++frame) {
    t.frames(1, 0.01);
    // To be heard a source must be playing and active at once, so either one being false counts as
    // silence.
    EXPECT_FALSE(source.isPlaying() && source.isActiveAndEnabled()) << "the bullet is heard in frame " << frame;
  }
}

TEST(BulletSoundGate, EachWorldKeepsItsOwnGate) {
  TestWorld quiet, loud;
  ASSERT_TRUE(quiet.start());
  ASSERT_TRUE(loud.start());
  setBulletSoundGate(*quiet.world, [](World&) { return false; });
  EXPECT_FALSE(bulletSoundsAllowed(*quiet.world));
  // No gate was set on this world, so it also shows that the default answer is yes.
  EXPECT_TRUE(bulletSoundsAllowed(*loud.world)) << "one world's gate silenced another's bullets";
}

TEST_F(BulletTest, BulletFieldsLoadFromDataAndABadMaskIsNamed) {
  // The mask is 4294967295 minus 8, that is, 32 set bits with bit 3 cleared: the same as leaving
  // out layer 3.
  t.addTemplate("GoodBullet", R"({"name": "GoodBullet", "components": [{"type": "Bullet", "fields":
      {"damage": 25, "hitForce": 300, "speed": 250, "lifeTime": 2, "mask": 4294967287}}]})");
  SceneObject* o = t.world->instantiate("GoodBullet", {}, {});
  ASSERT_NE(o, nullptr);
  const Bullet& b = *o->getComponent<Bullet>();
  EXPECT_EQ(b.damage, 25);
  EXPECT_EQ(b.hitForce, 300);
  EXPECT_EQ(b.speed, 250);
  EXPECT_EQ(b.lifeTime, 2);
  EXPECT_EQ(b.mask, kAllLayers & ~layerBit(3));

  // A mask is not allowed to be negative. The bad field fails the whole instantiation, giving null
  // instead of a bullet with some other mask, and the diagnostic names the field.
  t.addTemplate("BadBullet", R"({"name": "BadBullet", "components": [{"type": "Bullet", "fields": {"mask": -1}}]})");
  EXPECT_EQ(t.world->instantiate("BadBullet", {}, {}), nullptr);
  ASSERT_FALSE(t.diagnostics.empty());
  EXPECT_NE(t.diagnostics.back().find("mask"), std::string::npos) << t.diagnostics.back();
}

// --- The hit-receiver base -----------------------------------------------------------------------

class HitReceiverTest : public ::testing::Test {
 protected:
  // The world is not started here, unlike in BulletTest: load() must add the scene first. Recorder
  // is registered by then because scenes refer to it by that name.
  void SetUp() override { t.registry.add<Recorder>("Recorder"); }
  void load(const std::string& objects) {
    // Takes one or more object literals separated by commas and wraps them into the object list of
    // a scene.
    t.addScene("Main", R"({"objects": [)" + objects + "]}");
    ASSERT_TRUE(t.start());
  }
  TestWorld t;
};

TEST_F(HitReceiverTest, RootObjectIsTheTopmostAncestorUnlessSetInData) {
  load(R"({"name": "Stag", "children": [{"name": "Neck", "children": [
            {"name": "Head", "components": [{"type": "Recorder"}]},
            {"name": "Ear", "components": [{"type": "Recorder", "fields": {"RootObject": "Stag/Neck"}}]}]}]},
          {"name": "Rock", "components": [{"type": "Recorder"}]})");
  // Head has no RootObject in its data, so the climb goes past Neck to Stag. Ear's given value is
  // kept even though Stag stands above it.
  EXPECT_EQ(t.component<Recorder>("Stag/Neck/Head").RootObject.get(), &t.object("Stag"));
  EXPECT_EQ(t.component<Recorder>("Stag/Neck/Ear").RootObject.get(), &t.object("Stag/Neck"));
  EXPECT_EQ(t.component<Recorder>("Rock").RootObject.get(), &t.object("Rock")) << "a root is its own root";
}

TEST_F(HitReceiverTest, HitSoundPlaysAtThePointUntilTheClipEnds) {
  // Both clips last 0.5 s, so the timing below holds whichever one is picked.
  load(R"({"name": "Stag", "components": [{"type": "Recorder", "fields":
            {"hitSounds": [{"name": "thud", "length": 0.5}, {"name": "crack", "length": 0.5}]}}]})");
  t.component<Recorder>("Stag").playHitSound({1, 2, 3});
  // No frame has run since the call, so playHitSound itself must create the object, place it and
  // start the clip.
  SceneObject* sound = t.world->findByName("HitSound");
  ASSERT_NE(sound, nullptr) << "no sound object at the hit";
  Ref<SceneObject> handle = sound;
  EXPECT_TRUE(near(sound->transform().position(), {1, 2, 3}));
  AudioSource* source = sound->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->clip.name == "thud" || source->clip.name == "crack") << source->clip.name;

  // Four frames reach 0.4 s, short of the 0.5 s clip, and the fifth reaches its end.
  t.frames(4, 0.1);
  EXPECT_TRUE(handle) << "the sound object went before its clip ended";
  t.frames(1, 0.1);
  EXPECT_FALSE(handle) << "the sound object should go when its 0.5 s clip ends";
}

TEST_F(HitReceiverTest, HitSoundPicksAmongAllClips) {
  load(R"({"name": "Stag", "components": [{"type": "Recorder", "fields":
            {"hitSounds": [{"name": "thud"}, {"name": "crack"}]}}]})");
  std::vector<std::string> heard;
  // With even odds, 20 picks would miss one of the two clips about twice in a million runs, so a
  // failure here points to the choice and not to chance.
  for (int i = 0; i < 20; ++i) {
    t.component<Recorder>("Stag").playHitSound({});
    SceneObject* sound = t.world->findByName("HitSound");
    ASSERT_NE(sound, nullptr);
    heard.push_back(sound->getComponent<AudioSource>()->clip.name);
    // Removing the object at once makes sure the next findByName finds the new sound and not this
    // one.
    t.world->destroyNow(*sound);
  }
  EXPECT_NE(std::find(heard.begin(), heard.end(), "thud"), heard.end());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "crack"), heard.end());
}

TEST_F(HitReceiverTest, NoHitSoundWithoutClips) {
  load(R"({"name": "Stag", "components": [{"type": "Recorder"}]})");
  // Counting roots catches a stray object under any name, where looking for "HitSound" would miss
  // a renamed one.
  const size_t roots = t.world->roots().size();
  t.component<Recorder>("Stag").playHitSound({});
  EXPECT_EQ(t.world->roots().size(), roots);
}

TEST_F(HitReceiverTest, HitSoundObeysTheSoundGateAndIsHeardFromThePoint) {
  load(R"({"name": "Stag", "components": [{"type": "Recorder", "fields": {"hitSounds": [{"name": "thud"}]}}]})");
  bool allowed = false;
  setBulletSoundGate(*t.world, [&allowed](World&) { return allowed; });
  t.component<Recorder>("Stag").playHitSound({});
  // A refused hit creates no object at all, rather than a silent one. The gate is asked at each
  // call, so the same receiver sounds once it allows.
  EXPECT_EQ(t.world->findByName("HitSound"), nullptr) << "a hit sounds with the sound switched off";
  allowed = true;
  t.component<Recorder>("Stag").playHitSound({});
  SceneObject* sound = t.world->findByName("HitSound");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->getComponent<AudioSource>()->spatialBlend, 1.0f) << "a hit should be heard from where it struck";
}

// --- Impact audio --------------------------------------------------------------------------------

TEST(HitAudioTest, PlaysOneImpactClipOnlyWhenSoundIsAllowed) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "sound allowed" : "sound refused");
    TestWorld w;
    w.addScene("Main", R"({"objects": [{"name": "Impact", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "HitAudio", "fields": {"impactClips": [{"name": "dirt"}, {"name": "wood"}]}}]}]})");
    ASSERT_TRUE(w.start());
    // Set after start() but before the first frame, and still obeyed, so HitAudio must make its
    // choice during the frames.
    setBulletSoundGate(*w.world, [allowed](World&) { return allowed; });
    // Three frames give a clip wrongly played in each frame the chance to show up as three entries
    // instead of one.
    w.frames(3);
    const std::vector<AudioClip>& played = w.component<AudioSource>("Impact").oneShots();
    ASSERT_EQ(played.size(), allowed ? 1u : 0u);
    if (!played.empty()) {
      EXPECT_TRUE(played[0].name == "dirt" || played[0].name == "wood") << played[0].name;
    }
  }
}

TEST(HitAudioTest, MissingAudioSourceIsNamedOnce) {
  TestWorld w;
  w.addScene("Main", R"({"objects": [{"name": "Impact", "components": [
      {"type": "HitAudio", "fields": {"impactClips": [{"name": "dirt"}]}}]}]})");
  ASSERT_TRUE(w.start());
  // A report repeated in each frame would leave three diagnostics here.
  w.frames(3);
  ASSERT_EQ(w.diagnostics.size(), 1u);
  EXPECT_NE(w.diagnostics[0].find("HitAudio on Impact"), std::string::npos) << w.diagnostics[0];
}

}  // namespace
}  // namespace hunt
