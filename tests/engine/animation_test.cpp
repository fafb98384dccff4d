// The clip player (play, cross-fade, stop, per-clip state) and animator parameters, driven by frames.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// Frames of a quarter second add up exactly in floats, so clip ends fall on known frames.
constexpr double kQuarter = 0.25;

// A stag with the clips an animal carries: two loops and a one-shot reaction.
class AnimationTest : public ::testing::Test {
 protected:
  // A failed load ends SetUp before the pointers are set, and gtest then skips the test body. Both
  // pointers lead into the world that t holds. idle1 leaves "loop" out, which ClipsComeFromData
  // needs to check the default.
  void SetUp() override {
    t.addScene("Main", R"({"objects": [{"name": "Stag", "components": [
      {"type": "Animation", "fields": {"clips": [
        {"name": "idle1", "length": 2},
        {"name": "walk", "length": 1.5, "loop": true},
        {"name": "getHit", "length": 0.5, "loop": false}]}},
      {"type": "Animator", "fields": {"bools": {"shoot": false, "zoom": true}, "floats": {"speed": 0.5}}}]}]})");
    ASSERT_TRUE(t.start()) << t.world->lastLoadError().value_or("");
    anim = &t.component<Animation>("Stag");
    animator = &t.component<Animator>("Stag");
  }
  // Runs whole quarter-second frames. Adding 0.5 before the cast rounds to the nearest count, so
  // 0.75 s gives 3.5, cut to 3 frames. A time that is no multiple of a quarter is rounded: 0.3 s
  // runs a single frame.
  void seconds(double s) { t.frames(static_cast<int>(s / kQuarter + 0.5), kQuarter); }
  // Only for clips the stag has: state() returns null for an unknown name, and nothing here checks
  // it.
  float weight(const char* clip) { return anim->state(clip)->weight(); }
  float time(const char* clip) { return anim->state(clip)->time(); }

  TestWorld t;
  Animation* anim = nullptr;
  Animator* animator = nullptr;
};

// A one-second fade moves a quarter of the weight per frame, and both clips loop, so it is the
// fade that stops idle1 and not the end of its clip.
TEST_F(AnimationTest, CrossFadeBlendsWeightsOverTheFadeLength) {
  anim->play("idle1");
  anim->crossFade("walk", 1.0f);
  EXPECT_EQ(anim->currentClip(), "walk");
  for (float expectedWalk : {0.25f, 0.5f, 0.75f}) {
    seconds(0.25);
    EXPECT_FLOAT_EQ(weight("walk"), expectedWalk) << "walk fades in linearly";
    EXPECT_FLOAT_EQ(weight("idle1"), 1 - expectedWalk) << "idle1 fades out as walk fades in";
    EXPECT_TRUE(anim->isPlaying("idle1")) << "a fading clip still plays";
  }
  // The fourth frame completes the fade. walk has then run 1.0 s of its 1.5, so its time has not
  // wrapped.
  seconds(0.25);
  EXPECT_FLOAT_EQ(weight("walk"), 1);
  EXPECT_FALSE(anim->isPlaying("idle1")) << "a clip that has faded out stops";
  EXPECT_FLOAT_EQ(time("idle1"), 0) << "and is rewound";
  EXPECT_FLOAT_EQ(time("walk"), 1.0f) << "the incoming clip plays from its start during the fade";
}

// A fade moves the weight by 1 / length per second from wherever it stands. walk is at 0.5 when it
// turns back, and a quarter second of a one-second fade adds 0.25, giving 0.75. Spreading the
// remaining 0.5 over the whole second would give 0.625 instead.
TEST_F(AnimationTest, CrossFadeToAPlayingClipKeepsItsTimeAndWeight) {
  anim->play("walk");
  seconds(0.5);
  anim->crossFade("idle1", 1.0f);
  seconds(0.5);
  ASSERT_FLOAT_EQ(weight("walk"), 0.5f);
  anim->crossFade("walk", 1.0f);  // an animal turning back mid-fade
  EXPECT_FLOAT_EQ(time("walk"), 1.0f) << "walk must not jump back to its start";
  seconds(0.25);
  EXPECT_FLOAT_EQ(weight("walk"), 0.75f) << "walk fades back in from where it was";
  EXPECT_FLOAT_EQ(weight("idle1"), 0.25f);
}

// No frame runs between the cross-fade and the checks, so the switch has to happen inside the call
// itself.
TEST_F(AnimationTest, CrossFadeOfNoLengthSwitchesAtOnce) {
  anim->play("idle1");
  seconds(0.5);
  anim->crossFade("walk", 0);
  EXPECT_FLOAT_EQ(weight("walk"), 1);
  EXPECT_FALSE(anim->isPlaying("idle1"));
}

TEST_F(AnimationTest, PlayStartsOverAndStopsTheOthers) {
  anim->play("walk");
  seconds(0.5);
  anim->play("walk");
  EXPECT_FLOAT_EQ(time("walk"), 0) << "playing the clip again starts it over";
  // Moves walk off zero again, so that the check for 0 after idle1 starts proves a rewind.
  seconds(0.25);
  anim->play("idle1");
  EXPECT_FALSE(anim->isPlaying("walk"));
  EXPECT_FLOAT_EQ(weight("walk"), 0);
  EXPECT_FLOAT_EQ(time("walk"), 0) << "a stopped clip is rewound";
  EXPECT_FLOAT_EQ(weight("idle1"), 1);
  EXPECT_EQ(anim->currentClip(), "idle1");
}

TEST_F(AnimationTest, PlayResumesAStoppedClipFromATimeSetOnIt) {
  // An interrupted reload resumes: the state's time is set, then the clip is played.
  anim->state("getHit")->setTime(0.25f);
  anim->play("getHit");
  EXPECT_FLOAT_EQ(time("getHit"), 0.25f);
  seconds(0.25);
  EXPECT_FALSE(anim->isPlaying("getHit")) << "only the rest of the clip plays";
}

TEST_F(AnimationTest, StopRewindsAndEndsEveryClip) {
  anim->play("walk");
  anim->crossFade("idle1", 1);
  seconds(0.5);
  // Halfway through the fade both clips play, so stopping walk by name must leave idle1 running.
  // Only stop() without a name ends everything.
  anim->stop("walk");
  EXPECT_FALSE(anim->isPlaying("walk"));
  EXPECT_TRUE(anim->isPlaying());
  anim->stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(time("idle1"), 0);
  seconds(0.5);
  EXPECT_FLOAT_EQ(time("idle1"), 0) << "a stopped clip does not advance";
}

// One run of a clip: the speed and the duration go in, time and playing are what is expected
// afterwards. The duration has to be a multiple of a quarter second, because seconds() rounds it
// to whole frames.
struct ClipCase {
  const char* clip;
  float speed;
  double seconds;
  float time;
  bool playing;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ClipCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << c.clip << " at speed " << c.speed << " for " << c.seconds << " s";
}

class ClipTimeTest : public AnimationTest, public ::testing::WithParamInterface<ClipCase> {};

// The speed is set before play() and read back last, which shows that neither starting the clip
// nor reaching its end resets it to 1.
TEST_P(ClipTimeTest, TimeFollowsSpeedAndTheClipEnd) {
  const ClipCase& c = GetParam();
  anim->state(c.clip)->setSpeed(c.speed);
  anim->play(c.clip);
  seconds(c.seconds);
  const AnimationState* s = anim->state(c.clip);
  EXPECT_FLOAT_EQ(s->time(), c.time) << c.clip << " at speed " << c.speed << " after " << c.seconds << " s";
  EXPECT_FLOAT_EQ(s->normalizedTime(), c.time / s->length());
  EXPECT_EQ(anim->isPlaying(c.clip), c.playing);
  EXPECT_EQ(anim->isPlaying(), c.playing) << "no other clip plays";
  EXPECT_FLOAT_EQ(s->speed(), c.speed) << "the speed is kept across play and the clip end";
}

// A looping clip's time is taken modulo its length: walk at speed 2 for 2 s covers 4.0 s, less two
// lengths of 1.5 leaves 1.0, and backwards -0.5 + 1.5 also gives 1.0. A one-shot that reaches its
// length exactly has already ended, so getHit after 0.5 s reads time 0 and not 0.5.
INSTANTIATE_TEST_SUITE_P(Clips, ClipTimeTest,
                         ::testing::Values(ClipCase{"walk", 1, 0.5, 0.5f, true},
                                           ClipCase{"walk", 2, 0.5, 1.0f, true},
                                           ClipCase{"walk", 1, 2.0, 0.5f, true},     // wrapped once
                                           ClipCase{"walk", 2, 2.0, 1.0f, true},     // wrapped twice
                                           ClipCase{"walk", -1, 0.5, 1.0f, true},    // backwards wraps
                                           ClipCase{"getHit", 1, 0.25, 0.25f, true},
                                           ClipCase{"getHit", 0.5f, 0.75, 0.375f, true},
                                           ClipCase{"getHit", 1, 0.5, 0, false},     // ends, rewound
                                           ClipCase{"getHit", 2, 0.5, 0, false},
                                           ClipCase{"getHit", 1, 3.0, 0, false}));   // never restarts

TEST_F(AnimationTest, TimeScaleZeroFreezesClipsAndFades) {
  anim->play("idle1");
  anim->crossFade("walk", 1);
  seconds(0.25);
  // The four frames that follow still run, but with no scaled time in them, so both values must
  // stay where the first frame left them.
  t.world->setTimeScale(0);
  seconds(1);
  EXPECT_FLOAT_EQ(time("walk"), 0.25f);
  EXPECT_FLOAT_EQ(weight("walk"), 0.25f);
}

// Setting a time clamps it, whereas playback wraps: 7 becomes 1.5, the clip's full length, where
// wrapping would give 1.0. A normalized 0.5 is half of 1.5, so 0.75.
TEST_F(AnimationTest, StateTimeIsKeptWithinTheClip) {
  AnimationState* s = anim->state("walk");
  s->setTime(7);
  EXPECT_FLOAT_EQ(s->time(), 1.5f);
  s->setTime(-1);
  EXPECT_FLOAT_EQ(s->time(), 0);
  s->setNormalizedTime(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
}

// The time of 0.25 also shows that walk was not restarted by the failed calls. The null state, the
// length 0 and the false from isPlaying are the answers for a missing clip, and asking for them
// adds no message.
TEST_F(AnimationTest, UnknownClipChangesNothingAndIsReportedOnce) {
  anim->play("walk");
  seconds(0.25);
  anim->play("run");
  anim->crossFade("run", 0.5f);
  anim->stop("run");
  EXPECT_EQ(anim->state("run"), nullptr);
  EXPECT_EQ(anim->clipLength("run"), 0);
  EXPECT_FALSE(anim->isPlaying("run"));
  EXPECT_EQ(anim->currentClip(), "walk");
  EXPECT_TRUE(anim->isPlaying("walk")) << "asking for a missing clip must not stop the one playing";
  EXPECT_FLOAT_EQ(time("walk"), 0.25f);
  // Fatal on purpose of the lines below, which index the list and would read past its end if it
  // were empty.
  ASSERT_EQ(t.diagnostics.size(), 1u) << "one message per object and clip, not one per call";
  EXPECT_NE(t.diagnostics[0].find("Stag"), std::string::npos) << t.diagnostics[0];
  EXPECT_NE(t.diagnostics[0].find("\"run\""), std::string::npos) << t.diagnostics[0];
}

// No frame has run and nothing has been played, so these are the values as loaded. currentClip()
// is an empty string until a clip is started.
TEST_F(AnimationTest, ClipsComeFromData) {
  EXPECT_FLOAT_EQ(anim->clipLength("walk"), 1.5f);
  EXPECT_TRUE(anim->state("idle1")->loop()) << "loop defaults to true";
  EXPECT_FALSE(anim->state("getHit")->loop());
  EXPECT_FLOAT_EQ(anim->state("idle1")->speed(), 1);
  EXPECT_FALSE(anim->isPlaying()) << "nothing plays until asked";
  EXPECT_EQ(anim->currentClip(), "");
}

// addClip reports a refusal by returning false, for a name already taken, an empty name or a
// length of 0. In scene data a repeated name stops the whole load instead.
TEST_F(AnimationTest, AddedClipIsPlayableAndBadOnesAreRefused) {
  EXPECT_TRUE(anim->addClip({"death", 1.25f, false}));
  const AnimationState* walk = anim->state("walk");
  EXPECT_FALSE(anim->addClip({"walk", 3, true})) << "a second clip of one name";
  EXPECT_FALSE(anim->addClip({"", 1, true}));
  EXPECT_FALSE(anim->addClip({"limp", 0, true}));
  EXPECT_EQ(anim->state("walk"), walk) << "state pointers stay valid as clips are added";
  // Nothing is playing here to fade from. The clip counts as playing from the call on, before any
  // frame has given it weight.
  anim->crossFade("death", 1.5f);
  EXPECT_TRUE(anim->isPlaying("death"));
  EXPECT_FLOAT_EQ(anim->clipLength("death"), 1.25f);
}

// A template's clip list is decoded once and copied into each instance: every instance plays, fades
// and grows a list of its own.
TEST(AnimationInstances, EachInstanceOfATemplateKeepsClipsOfItsOwn) {
  TestWorld t;
  t.addScene("Main", R"({"objects": []})");
  t.addTemplate("Deer", R"({"name": "Deer", "components": [{"type": "Animation", "fields": {"clips": [
      {"name": "idle1", "length": 2}, {"name": "walk", "length": 1.5, "loop": true}]}}]})");
  ASSERT_TRUE(t.start()) << t.world->lastLoadError().value_or("");
  SceneObject* first = t.world->instantiate("Deer", {}, Quat::identity());
  SceneObject* second = t.world->instantiate("Deer", {}, Quat::identity());
  ASSERT_TRUE(first && second);
  Animation& a = *first->getComponent<Animation>();
  Animation& b = *second->getComponent<Animation>();
  // Only the first instance is played and extended, before the shared frames run. Two quarter
  // frames take its walk to 0.5 s, and any change seen in the second could only come through
  // shared clip state.
  a.play("walk");
  EXPECT_TRUE(a.addClip({"death", 1.25f, false}));
  t.frames(2, kQuarter);
  EXPECT_FLOAT_EQ(a.state("walk")->time(), 0.5f);
  EXPECT_FALSE(b.isPlaying()) << "playing one instance played the other";
  EXPECT_FLOAT_EQ(b.state("walk")->time(), 0);
  EXPECT_EQ(b.state("death"), nullptr) << "a clip added to one instance reached the other";
  EXPECT_NE(a.state("idle1"), b.state("idle1"));
}

// fields holds a complete component object, type included, and says is a piece of text the load
// error must contain.
struct BadData {
  const char* fields;
  const char* says;
};
void PrintTo(const BadData& c, std::ostream* os) { *os << c.fields; }

class AnimationDataTest : public ::testing::TestWithParam<BadData> {};

// The error has to name the object as well as the faulty key or value, so that someone editing a
// scene can find the place.
TEST_P(AnimationDataTest, BrokenDataStopsTheLoadWithAClearMessage) {
  TestWorld t;
  // The case's text becomes the only entry of the component list, and the closing brackets added
  // after it complete the scene.
  t.addScene("Main", std::string(R"({"objects": [{"name": "Stag", "components": [)") + GetParam().fields + "]}]}");
  EXPECT_FALSE(t.start());
  const std::string error = t.world->lastLoadError().value_or("");
  EXPECT_NE(error.find("Stag"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// An unknown key such as "lop" is an error, since ignoring it would leave the clip on the default
// of looping. Numbers do not stand in for booleans: 1 for "loop" and 0 for "shoot" are both
// refused.
INSTANTIATE_TEST_SUITE_P(
    Data, AnimationDataTest,
    ::testing::Values(
        BadData{R"({"type": "Animation", "fields": {"clips": [{"name": "walk"}]}})", "length"},
        BadData{R"({"type": "Animation", "fields": {"clips": [{"name": "walk", "length": -1}]}})", "length"},
        BadData{R"({"type": "Animation", "fields": {"clips": [{"length": 1}]}})", "name"},
        BadData{R"({"type": "Animation", "fields": {"clips": [{"name": "a", "length": 1, "lop": false}]}})", "lop"},
        BadData{R"({"type": "Animation", "fields": {"clips": [{"name": "a", "length": 1, "loop": 1}]}})", "loop"},
        BadData{R"({"type": "Animation", "fields": {"clips": [{"name": "a", "length": 1},
                                                              {"name": "a", "length": 2}]}})",
                "second clip named \"a\""},
        BadData{R"({"type": "Animation", "fields": {"clips": {"name": "a", "length": 1}}})", "list"},
        BadData{R"({"type": "Animator", "fields": {"floats": {"speed": "fast"}}})", "\"speed\""},
        BadData{R"({"type": "Animator", "fields": {"bools": {"shoot": 0}}})", "\"shoot\""},
        BadData{R"({"type": "Animator", "fields": {"bools": [true]}})", "parameter names"}));

// ---- Animator parameters ----------------------------------------------------------------------

TEST_F(AnimationTest, ParametersReadAsDeclaredAndUnknownOnesReadEmpty) {
  // Reading an unknown parameter gives false or 0, while setting one creates it. Bools and floats
  // are kept apart, so "speed" read as a bool is false although its float is 0.5.
  EXPECT_FALSE(animator->getBool("shoot"));
  EXPECT_TRUE(animator->getBool("zoom"));
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.5f);
  EXPECT_FALSE(animator->getBool("aim"));
  EXPECT_EQ(animator->getFloat("jump"), 0);
  animator->setBool("aim", true);  // not declared: created
  animator->setFloat("aimY", 2.5f);
  animator->setBool("shoot", true);
  EXPECT_TRUE(animator->getBool("aim"));
  EXPECT_FLOAT_EQ(animator->getFloat("aimY"), 2.5f);
  EXPECT_TRUE(animator->getBool("shoot"));
  EXPECT_FALSE(animator->getBool("speed")) << "a float parameter is not a bool";
}

TEST_F(AnimationTest, DampedFloatConvergesWithoutOvershoot) {
  // The player controller's way: damping time 2 with a fixed step of 0.2 s per frame.
  animator->setFloat("speed", 0);
  // Matches the 0 just set in place of the declared 0.5, so the first step is compared with the
  // true starting value.
  float previous = 0;
  for (int step = 1; step <= 30; ++step) {
    animator->setFloat("speed", 6, 2, 0.2f);
    const float now = animator->getFloat("speed");
    ASSERT_GT(now, previous) << "step " << step << ": the value must keep moving towards the target";
    ASSERT_LE(now, 6) << "step " << step << ": the value passed its target";
    previous = now;
  }
  // Thirty steps of 0.2 s are 6 s, three times the damping time of 2. The gap shrinks to e^-3 of
  // 6, about 0.299, just inside the allowed 0.3.
  EXPECT_NEAR(previous, 6, 6 * 0.05) << "after three damping times the value is within 5% of its target";
  EXPECT_GT(previous, 6 * 0.9) << "and damping is not slower than that";
}

// Both cover 0.2 s with a damping time of 0.5, so the gap of 6 shrinks by e^-0.4 to about 4.02 and
// both end near 2.02. Moving by step / time in a straight line would not agree: one coarse step
// would land on 1.6, ten fine ones near 1.99.
TEST_F(AnimationTest, DampingDoesNotDependOnTheStepSize) {
  animator->setFloat("fine", 4);
  animator->setFloat("coarse", 4);
  for (int i = 0; i < 10; ++i) animator->setFloat("fine", -2, 0.5f, 0.02f);
  animator->setFloat("coarse", -2, 0.5f, 0.2f);
  EXPECT_NEAR(animator->getFloat("fine"), animator->getFloat("coarse"), 1e-4);
  EXPECT_LT(animator->getFloat("coarse"), 4) << "downwards too";
}

// The checks on "speed" build on one another: 3 is set at once, stays through a step of 0, and is
// then carried to 9 by a step of 10000 damping times. "new" covers one damping time from 0, so it
// reaches 1 - 1/e, about 0.632.
TEST_F(AnimationTest, DampingLimits) {
  animator->setFloat("speed", 3, 0, 0.2f);
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 3) << "damping time 0 sets at once";
  animator->setFloat("speed", 9, 1, 0);
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 3) << "no time step, no change";
  animator->setFloat("speed", 9, 0.01f, 100);
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 9) << "a step far longer than the damping time arrives";
  animator->setFloat("new", 1, 1, 1);
  EXPECT_NEAR(animator->getFloat("new"), 0.632f, 1e-3) << "an undeclared parameter damps up from 0";
}

// Covers both the direct and the damped form. A stored NaN would stick, because each damped step
// starts from the old value. The declared 0.5 survives, and two refusals for one parameter give a
// single message.
TEST_F(AnimationTest, NonFiniteFloatIsRefused) {
  animator->setFloat("speed", std::nanf(""));
  animator->setFloat("speed", INFINITY, 1, 0.2f);
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.5f);
  ASSERT_EQ(t.diagnostics.size(), 1u);
  EXPECT_NE(t.diagnostics[0].find("\"speed\""), std::string::npos) << t.diagnostics[0];
}

}  // namespace
}  // namespace hunt
