// How objects leave the world: timed and immediate destruction, scene loads, kept-alive objects, handles
// that outlive their targets, and the lookups that must stop seeing what is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;
using Lines = std::vector<std::string>;

// Notes the lifetime hooks in the world's log.
class Tracker : public Component {
 public:
  // Counts onFrame calls over the component's whole life and is never reset, so the number also
  // shows whether an object went on running across scene loads.
  int frames = 0;
  // Off by default, so that logs compared line by line hold just onCreate, onStart and onDestroy;
  // a scene can switch it on through its "fields".
  bool noisy = false;  // also notes every onFrame

  void onCreate() override { log(object().name() + " onCreate"); }
  void onStart() override { log(object().name() + " onStart"); }
  void onFrame() override {
    ++frames;
    if (noisy) log(object().name() + " onFrame");
  }
  void onDestroy() override { log(object().name() + " onDestroy"); }

  static void reflect(TypeBuilder<Tracker>& t) { t.field("noisy", &Tracker::noisy); }
};

// Runs a function set by the test from inside the frame loop. A test that calls the world between
// frames cannot show what a request made mid-frame does; this one can. The function is not
// reflected, so it is set on the live component after the start.
class Script : public Component {
 public:
  std::function<void(Script&)> frame;
  void onFrame() override {
    // Calling an empty std::function throws, and the component has none until a test sets it, so
    // frames before that must do nothing.
    if (frame) frame(*this);
  }
};

// Holds one world with both helper components registered. The tests add their scenes and start the
// world afterwards, since those scenes name "Tracker" and "Script" as types.
class CoreLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.registry.add<Tracker>("Tracker");
    t.registry.add<Script>("Script");
  }
  // Compares whole lines, so "Deer onDestroy" does not count a line that merely contains it.
  long count(const std::string& line) const { return std::count(t.logLines.begin(), t.logLines.end(), line); }

  TestWorld t;
};

// --- Destruction -------------------------------------------------------------------------------

struct DestroyRequest {
  // The frame in which the request is made, as the world's frameCount gives it; the first frame
  // run is 1.
  long frame;
  double delay;
};

// One scenario: the requests made for the deer, and the first frame after whose end it must be
// gone.
struct DestroyCase {
  const char* what;
  std::vector<DestroyRequest> requests;
  long goneAfterFrame;
};

// Each case runs in a world of its own, so that frame numbers and game time begin anew. Take the
// sixth case: the request in frame 1 (time 0.25) with 2 s is due at 2.25, frame 9; the one in
// frame 4 (time 1.0) with 0.25 s is due at 1.25, frame 5. The earlier time wins, so the deer goes
// after frame 5.
TEST_F(CoreLifetimeTest, TimedDestructionHappensAtTheEndOfTheFrameTheDelayRunsOut) {
  // Frames of 0.25 s: a request in frame 1 (game time 0.25) with a delay of 1 s is due in frame 5.
  const std::vector<DestroyCase> cases = {
      {"no delay", {{1, 0}}, 1},
      {"one second", {{1, 1}}, 5},
      {"a negative delay is no delay", {{2, -3}}, 2},
      {"5 s, then 2 s: the earlier time wins", {{1, 5}, {1, 2}}, 9},
      {"2 s, then 5 s: the later request does not postpone", {{1, 2}, {1, 5}}, 9},
      {"a later request that ends sooner wins", {{1, 2}, {4, 0.25}}, 5},
      {"asked again every frame, still gone on time", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 5},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.registry.add<Tracker>("Tracker");
    w.registry.add<Script>("Script");
    w.addScene("Main", R"({"objects": [{"name": "Deer", "components": [{"type": "Tracker"}]},
                                       {"name": "Director", "components": [{"type": "Script"}]}]})");
    ASSERT_TRUE(w.start());
    // A handle rather than a reference, because the deer is asked about after it is gone, when a
    // plain pointer would dangle.
    Ref<SceneObject> deer = &w.object("Deer");
    // The requests are made inside onFrame, where frameCount already has the number of the running
    // frame. The handle is tested before it is dereferenced, so a request for a deer that has gone
    // does nothing.
    w.component<Script>("Director").frame = [&](Script& s) {
      for (const DestroyRequest& r : c.requests)
        if (r.frame == s.world().time().frameCount && deer) s.world().destroy(*deer.get(), r.delay);
    };
    // Twelve frames go past the latest expected end, frame 9, which also shows that nothing more
    // happens to the deer afterwards.
    for (long frame = 1; frame <= 12; ++frame) {
      w.frames(1, 0.25);
      // Checked after each frame and in both directions, so going one frame early fails just as
      // going one frame late does.
      EXPECT_EQ(static_cast<bool>(deer), frame < c.goneAfterFrame) << "after frame " << frame;
    }
    // Overlapping requests for one object must still end in a single onDestroy.
    EXPECT_EQ(std::count(w.logLines.begin(), w.logLines.end(), "Deer onDestroy"), 1);
    EXPECT_EQ(w.world->findByName("Deer"), nullptr);
  }
}

// The request is made before time is stopped, so its delay is already pending. A hundred frames at
// scale 0 must not use any of it up, and once the scale is back at 1 it must run out within the
// next 61 frames.
TEST_F(CoreLifetimeTest, TimedDestructionWaitsWhileTimeIsStopped) {
  t.addScene("Main", R"({"objects": [{"name": "Deer", "components": [{"type": "Tracker"}]}]})");
  ASSERT_TRUE(t.start());
  Ref<SceneObject> deer = &t.object("Deer");
  t.world->destroy(*deer.get(), 1);
  t.world->setTimeScale(0);
  t.frames(100);
  EXPECT_TRUE(deer) << "the delay is game time";
  t.world->setTimeScale(1);
  t.frames(61);
  EXPECT_FALSE(deer);
}

// Nothing waits for the end of the frame here: hooks, lookups and handles are checked straight
// after the call, then once more after two frames, when the memory has been given back. The
// handles have to answer the same both times.
TEST_F(CoreLifetimeTest, DestroyNowHidesTheObjectAndItsChildrenAtOnce) {
  t.addScene("Main", R"({"objects": [
    {"name": "Pack", "tag": "Enemy", "components": [{"type": "Tracker"}], "children": [
      {"name": "Wolf1", "tag": "Enemy", "components": [{"type": "Tracker"}]},
      {"name": "Wolf2", "tag": "Enemy", "components": [{"type": "Tracker"}], "children": [
        {"name": "Pup", "tag": "Enemy", "components": [{"type": "Tracker"}]}]}]},
    {"name": "Hunter", "components": [{"type": "Tracker"}]}]})");
  ASSERT_TRUE(t.start());
  t.frames(1);
  // Pack, both wolves and the pup carry the tag themselves, which makes 4; a tag is not taken over
  // from the parent, and the hunter has none.
  ASSERT_EQ(t.world->countWithTag("Enemy"), 4);
  Ref<SceneObject> pack = &t.object("Pack");
  Ref<SceneObject> pup = &t.object("Pack/Wolf2/Pup");
  // A handle to a component of a grandchild, to show that destroying the root empties handles to
  // components far below it too.
  Ref<Tracker> pupTracker = &t.component<Tracker>("Pack/Wolf2/Pup");
  t.logLines.clear();

  t.world->destroyNow(*pack.get());
  // A parent is told before its children, and siblings in the order the scene lists them.
  EXPECT_EQ(t.logLines, (Lines{"Pack onDestroy", "Wolf1 onDestroy", "Wolf2 onDestroy", "Pup onDestroy"}));
  EXPECT_EQ(t.world->countWithTag("Enemy"), 0) << "the hunt would still count the pack";
  EXPECT_TRUE(t.world->findAllWithTag("Enemy").empty());
  EXPECT_EQ(t.world->findWithTag("Enemy"), nullptr);
  EXPECT_EQ(t.world->findByName("Wolf1"), nullptr);
  EXPECT_EQ(t.world->findByPath("Pack/Wolf2/Pup"), nullptr);
  EXPECT_FALSE(pack) << "before the memory is reclaimed";
  EXPECT_FALSE(pup);
  EXPECT_FALSE(pupTracker);
  // An emptied handle still remembers that it once had a target, which tells it apart from one
  // that was never set.
  EXPECT_TRUE(pup.wasSet());

  t.frames(2);
  EXPECT_FALSE(pack) << "after the memory is reclaimed";
  EXPECT_FALSE(pupTracker);
  EXPECT_EQ(t.world->roots().size(), 1u);
  // One frame ran before the destruction and two after it, hence 3.
  EXPECT_EQ(t.component<Tracker>("Hunter").frames, 3) << "the rest of the scene runs on";
}

// The director stands before the deer in the scene, so its onFrame comes first and the deer's is
// still ahead when destroyNow is called. With the two the other way round the deer would note its
// onFrame before it went.
TEST_F(CoreLifetimeTest, DestroyNowMidFrameStopsTheHooksOfThatFrame) {
  t.addScene("Main", R"({"objects": [{"name": "Director", "components": [{"type": "Script"}]},
                                     {"name": "Deer", "components": [{"type": "Tracker", "fields": {"noisy": true}}]}]})");
  ASSERT_TRUE(t.start());
  t.component<Script>("Director").frame = [](Script& s) {
    // The first frame is left alone, so that the deer is created, started and running before it is
    // destroyed in the second.
    if (s.world().time().frameCount != 2) return;
    SceneObject* deer = s.world().findByName("Deer");
    s.world().destroyNow(*deer);
    // A handle made from the address of an object already destroyed must be empty from the
    // beginning, not just one that was set earlier.
    Ref<SceneObject> handle = deer;  // memory is still there, the object is not
    s.log(handle ? "deer still there" : "deer gone");
  };
  t.frames(1);
  t.logLines.clear();
  t.frames(1);
  EXPECT_EQ(t.logLines, (Lines{"Deer onDestroy", "deer gone"})) << "no onFrame for the deer after destroyNow";
}

// Destroys a child object and a component of its parent in the same frame, and checks that the
// parent, its other component and its other child stay.
TEST_F(CoreLifetimeTest, DestroyingAChildOrAComponentLeavesTheRest) {
  t.addScene("Main", R"({"objects": [
    {"name": "Tiger", "components": [{"type": "Tracker"}, {"type": "Script"}], "children": [
      {"name": "Head", "components": [{"type": "Tracker"}]},
      {"name": "Body", "components": [{"type": "Tracker"}]}]}]})");
  ASSERT_TRUE(t.start());
  t.frames(1);
  SceneObject& tiger = t.object("Tiger");
  Ref<Tracker> tigerTracker = &t.component<Tracker>("Tiger");
  // A handle to the base type made from the handle to the derived one; both have to go empty
  // together.
  Ref<Component> asComponent = tigerTracker;
  t.logLines.clear();

  t.world->destroy(t.object("Tiger/Head"));
  t.world->destroy(*tigerTracker.get());
  EXPECT_TRUE(tigerTracker) << "until the end of the frame";
  t.frames(1);
  // The component's line comes first although the child was asked for first, so the log does not
  // follow the order of the requests.
  EXPECT_EQ(t.logLines, (Lines{"Tiger onDestroy", "Head onDestroy"}));
  EXPECT_FALSE(tigerTracker);
  EXPECT_FALSE(asComponent);
  EXPECT_EQ(tiger.getComponent<Tracker>(), nullptr) << "the tracker is gone from the object";
  EXPECT_NE(tiger.getComponent<Script>(), nullptr);
  ASSERT_EQ(tiger.children().size(), 1u);
  EXPECT_EQ(tiger.children()[0]->name(), "Body");
  EXPECT_EQ(t.world->findByPath("Tiger/Head"), nullptr);
  EXPECT_NE(t.world->findByPath("Tiger/Body"), nullptr);
}

// Leaves at once when it finds it is not wanted, as a second copy of a kept-alive controller does.
class Duplicate : public Component {
 public:
  // The object is destroyed from within its own onCreate, while the scene is still being brought
  // to life, so the creation of its remaining components and children has to stop there.
  void onCreate() override {
    log("duplicate leaves");
    world().destroyNow(object());
  }
  void onStart() override { log("duplicate started"); }
};

// The duplicate comes first on its object, so the tracker beside it and the one on the child have
// not had onCreate yet. They are told onDestroy all the same, which means a component's onDestroy
// must cope with an onCreate that never ran.
TEST_F(CoreLifetimeTest, AnObjectThatDestroysItselfWhileCreatedNeverStartsButTellsEveryComponentBelow) {
  t.registry.add<Duplicate>("Duplicate");
  t.addScene("Main", R"({"objects": [
    {"name": "Controller", "components": [{"type": "Duplicate"}, {"type": "Tracker"}],
     "children": [{"name": "Child", "components": [{"type": "Tracker"}]},
                  {"name": "Hidden", "active": false, "components": [{"type": "Tracker"}]}]},
    {"name": "Other", "components": [{"type": "Tracker"}]}]})");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.logLines, (Lines{"duplicate leaves", "Controller onDestroy", "Child onDestroy", "Other onCreate"}))
      << "every component below the dying object hears onDestroy, even those it left no time to be created; "
         "one on an object that was never active was never there to hear it";
  EXPECT_EQ(t.world->findByName("Controller"), nullptr);
  EXPECT_EQ(t.world->findByPath("Controller/Child"), nullptr);
  t.logLines.clear();
  t.frames(2);
  // If the duplicate or anything below it still started, its line would stand here beside that of
  // the other object.
  EXPECT_EQ(t.logLines, (Lines{"Other onStart"}));
}

// Leaves something behind on its own object as it goes.
class Mourner : public Component {
 public:
  // Adds to the component list of an object while that object's onDestroy calls are under way.
  // Eight additions make it likely that the list has to move its storage, which would break a walk
  // that held on to the old one.
  void onDestroy() override {
    for (int i = 0; i < 8; ++i) object().addComponent<Tracker>();
  }
};

TEST_F(CoreLifetimeTest, ComponentsAddedDuringOnDestroyGoWithTheirObject) {
  t.registry.add<Mourner>("Mourner");
  t.addScene("Main", R"({"objects": [{"name": "Deer", "components": [{"type": "Mourner"}]}]})");
  ASSERT_TRUE(t.start());
  t.world->destroyNow(t.object("Deer"));
  // The late trackers get onCreate as soon as they are added, even on a dying object, and so are
  // owed an onDestroy each. They never reach onStart, because they are gone before the next frame.
  EXPECT_EQ(count("Deer onCreate"), 8);
  EXPECT_EQ(count("Deer onDestroy"), 8) << "every created component is told it goes";
  t.frames(2);
  EXPECT_EQ(count("Deer onStart"), 0);
  EXPECT_TRUE(t.world->roots().empty());
}

// Leaves a child behind under its own dying object.
class Parent : public Component {
 public:
  // The child is attached after the destruction of its parent has begun, so a list of children
  // taken before the hooks ran would miss it.
  void onDestroy() override { world().createObject("Orphan", &object()).addComponent<Tracker>(); }
};

// The late child must be told, hidden from lookups by the time destroyNow returns, and must not
// turn up as a root once the parent's memory is gone.
TEST_F(CoreLifetimeTest, ChildrenCreatedDuringOnDestroyGoWithTheirParent) {
  t.registry.add<Parent>("Parent");
  t.addScene("Main", R"({"objects": [{"name": "Den", "components": [{"type": "Parent"}]}]})");
  ASSERT_TRUE(t.start());
  t.world->destroyNow(t.object("Den"));
  EXPECT_EQ(count("Orphan onDestroy"), 1) << "the late child was not told it goes";
  EXPECT_EQ(t.world->findByName("Orphan"), nullptr) << "a child outlived its parent";
  t.frames(2);  // the parent's memory is gone now; the child must be too
  EXPECT_EQ(count("Orphan onStart"), 0);
  EXPECT_TRUE(t.world->roots().empty());
}

// --- Scene loads -------------------------------------------------------------------------------

class SceneLoadTest : public CoreLifetimeTest {
 protected:
  // The base SetUp goes first, because it registers the types these scenes name. Menu is added
  // first and so has build index 0, PlayGame 1. One frame is run to get the onStart calls over,
  // then the log is emptied, so each test sees just what its own loads cause, and every tracker
  // begins with a frame count of 1.
  void SetUp() override {
    CoreLifetimeTest::SetUp();
    t.addScene("Menu", R"({"objects": [{"name": "Director", "components": [{"type": "Script"}]},
                                       {"name": "Music", "components": [{"type": "Tracker"}],
                                        "children": [{"name": "Speaker", "components": [{"type": "Tracker"}]}]},
                                       {"name": "Logo", "tag": "Menu", "components": [{"type": "Tracker"}]}]})");
    t.addScene("PlayGame", R"({"objects": [{"name": "Tiger", "tag": "Enemy", "components": [{"type": "Tracker"}]}]})");
    ASSERT_TRUE(t.start());
    t.frames(1);
    t.logLines.clear();
  }
  // Makes the request from inside a running frame and finishes that frame, at whose end the load
  // takes place.
  void loadInFrame(std::function<void(World&)> request) {
    // The request is copied into the function, which stays on the director after this call
    // returns. The flag lives in the lambda, hence mutable: exchange gives false the first time
    // and true afterwards, so a director that survives does not ask again in later frames.
    t.component<Script>("Director").frame = [request, done = false](Script& s) mutable {
      if (!std::exchange(done, true)) request(s.world());
    };
    t.frames(1);
  }
};

// The request only reports whether it was accepted. The old scene stays whole until the end of the
// frame, and then its objects are destroyed before those of the new scene are created.
TEST_F(SceneLoadTest, ALoadAskedMidFrameReplacesTheSceneAtItsEnd) {
  bool accepted = false;
  std::string sceneSeen;
  loadInFrame([&](World& w) {
    accepted = w.loadScene("PlayGame");
    sceneSeen = w.sceneName() + " " + (w.findByName("Logo") ? "with Logo" : "without Logo");
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(sceneSeen, "Menu with Logo") << "code after the request still runs on the old scene";
  EXPECT_EQ(t.world->sceneName(), "PlayGame");
  EXPECT_EQ(t.world->sceneIndex(), 1);
  // The director's script logs nothing, so its own going leaves no line. The tiger has its
  // onCreate already, but its onStart waits for the next frame.
  EXPECT_EQ(t.logLines, (Lines{"Music onDestroy", "Speaker onDestroy", "Logo onDestroy", "Tiger onCreate"}));
  EXPECT_EQ(t.world->findByName("Logo"), nullptr);
  EXPECT_EQ(t.world->countWithTag("Menu"), 0);
  EXPECT_EQ(t.world->countWithTag("Enemy"), 1);
  EXPECT_EQ(t.world->roots().size(), 1u);

  t.logLines.clear();
  t.frames(1);
  EXPECT_EQ(t.logLines, Lines{"Tiger onStart"}) << "the next frame runs on the new scene";
  EXPECT_EQ(t.component<Tracker>("Tiger").frames, 1);
}

TEST_F(SceneLoadTest, LoadByBuildIndex) {
  loadInFrame([](World& w) { w.loadScene(1); });
  EXPECT_EQ(t.world->sceneName(), "PlayGame");
  // Between frames loadSceneNow has done its work by the time it returns, so the name can be
  // checked without running a frame.
  EXPECT_TRUE(t.world->loadSceneNow(0));
  EXPECT_EQ(t.world->sceneName(), "Menu");
  EXPECT_EQ(t.world->sceneIndex(), 0);
}

TEST_F(SceneLoadTest, AnUnknownSceneChangesNothing) {
  bool byName = true, byIndex = true;
  loadInFrame([&](World& w) {
    byName = w.loadScene("PlayGam");
    // Two scenes are added, with the indices 0 and 1, so 2 is the first one out of range.
    byIndex = w.loadScene(2);
  });
  EXPECT_FALSE(byName);
  EXPECT_FALSE(byIndex);
  EXPECT_EQ(t.world->sceneName(), "Menu");
  EXPECT_EQ(t.world->sceneIndex(), 0);
  EXPECT_NE(t.world->findByName("Logo"), nullptr);
  EXPECT_EQ(t.logLines, Lines{}) << "nothing was destroyed or created";
  // One diagnostic for each refused request, in the order they were made.
  ASSERT_EQ(t.diagnostics.size(), 2u);
  EXPECT_NE(t.diagnostics[0].find("\"PlayGam\""), std::string::npos) << t.diagnostics[0];
  EXPECT_NE(t.diagnostics[1].find("index 2"), std::string::npos) << t.diagnostics[1];
  EXPECT_FALSE(t.world->lastLoadError()) << "no data was read";
  EXPECT_FALSE(t.world->loadSceneNow("Nowhere"));
  EXPECT_EQ(t.world->sceneName(), "Menu");
}

// Keeping a child alive keeps its root and everything below that root, since a child cannot stay
// without its parent. The director is in a tree of its own and goes with the old scene.
TEST_F(SceneLoadTest, KeptAliveObjectsSurviveSceneLoads) {
  t.world->keepAlive(t.object("Music/Speaker"));  // keeps the whole tree, from its root
  loadInFrame([](World& w) { w.loadScene("PlayGame"); });
  EXPECT_EQ(t.logLines, (Lines{"Logo onDestroy", "Tiger onCreate"}));
  EXPECT_NE(t.world->findByName("Music"), nullptr);
  EXPECT_NE(t.world->findByName("Speaker"), nullptr);
  EXPECT_NE(t.world->findByPath("Music/Speaker"), nullptr);
  EXPECT_TRUE(t.object("Music").keptAlive());
  EXPECT_EQ(t.world->findByName("Director"), nullptr);

  // Loading the scene that is already current, by name and then by index, is a real reload: the
  // tiger is replaced each time, not doubled.
  EXPECT_TRUE(t.world->loadSceneNow("PlayGame"));
  EXPECT_TRUE(t.world->loadSceneNow(1));
  t.frames(3);
  EXPECT_EQ(t.world->findAllWithTag("Enemy").size(), 1u) << "the tigers of earlier loads are gone";
  EXPECT_EQ(count("Music onCreate"), 0) << "kept objects are not made again";
  EXPECT_EQ(count("Music onDestroy"), 0);
  // One frame in SetUp, one in loadInFrame and three here make 5; the two immediate loads add
  // none.
  EXPECT_EQ(t.component<Tracker>("Music/Speaker").frames, 5) << "and keep running in every scene";
  EXPECT_EQ(t.component<Tracker>("Music").frames, 5);
}

// --- Lookups -----------------------------------------------------------------------------------

// Whether a component is active and enabled follows every way it can change, before and after its
// start (after it, the answer comes from the frame loop's own flag).
TEST_F(CoreLifetimeTest, ActiveAndEnabledFollowsEveryChangeBeforeAndAfterTheStart) {
  t.addScene("Main", R"({"objects": [{"name": "Herd", "children": [{"name": "Gazelle",
      "components": [{"type": "Tracker"}, {"type": "Tracker", "enabled": false}]}]}]})");
  ASSERT_TRUE(t.start());
  SceneObject& herd = t.object("Herd");
  SceneObject& gazelle = t.object("Herd/Gazelle");
  // Both references stay good for the whole test, as no component is added or removed and the
  // object is destroyed only at the end.
  Component& on = *gazelle.components()[0];
  Component& off = *gazelle.components()[1];
  EXPECT_FALSE(off.isActiveAndEnabled()) << "a component switched off in its file";
  // Running 0 frames leaves the components not yet started, so the first pass tests the answer
  // before the start and the second, after one frame, the answer from then on.
  for (int frames : {0, 1}) {
    SCOPED_TRACE(frames ? "after the start" : "before the start");
    t.frames(frames);
    EXPECT_TRUE(on.isActiveAndEnabled());
    on.setEnabled(false);
    EXPECT_FALSE(on.isActiveAndEnabled()) << "switched off";
    // Each switch is put back before the next is thrown, so that one cause alone can explain a
    // false answer.
    on.setEnabled(true);
    gazelle.setActive(false);
    EXPECT_FALSE(on.isActiveAndEnabled()) << "its object switched off";
    gazelle.setActive(true);
    herd.setActive(false);
    EXPECT_FALSE(on.isActiveAndEnabled()) << "its parent switched off";
    herd.setActive(true);
    EXPECT_TRUE(on.isActiveAndEnabled()) << "everything back on";
  }
  off.setEnabled(true);
  EXPECT_TRUE(off.isActiveAndEnabled()) << "switched on before it ever started";
  // The component is asked right after destroyNow and before another frame runs, while its memory
  // is still there.
  t.world->destroyNow(gazelle);
  EXPECT_FALSE(on.isActiveAndEnabled()) << "destroyed";
}

TEST_F(CoreLifetimeTest, LookupsByNameAndPath) {
  t.addScene("Main", R"({"objects": [
    {"name": "Camp", "children": [{"name": "Tent"}, {"name": "Fire", "active": false}]},
    {"name": "Hidden", "active": false, "children": [{"name": "Note"}]},
    {"name": "Camp", "children": [{"name": "Cart"}]}]})");
  ASSERT_TRUE(t.start());
  // The lookups run while the table is being built. The pointers stay good because nothing in the
  // world changes before they are compared.
  struct Find {
    const char* what;
    SceneObject* found;
    const char* path;  // nullptr: nothing
  };
  World& w = *t.world;
  const std::vector<Find> finds = {
      {"findByName, active child", w.findByName("Tent"), "Camp/Tent"},
      {"findByName, inactive object", w.findByName("Fire"), nullptr},
      {"findByName, child of an inactive parent", w.findByName("Note"), nullptr},
      {"findByName, no such name", w.findByName("Tents"), nullptr},
      {"findByNameIncludingInactive", w.findByNameIncludingInactive("Fire"), "Camp/Fire"},
      {"findByPath, inactive object", w.findByPath("Camp/Fire"), "Camp/Fire"},
      {"findByPath, below an inactive parent", w.findByPath("Hidden/Note"), "Hidden/Note"},
      {"findByPath, under the second root of that name", w.findByPath("Camp/Cart"), "Camp/Cart"},
      {"findByPath, a child name alone", w.findByPath("Tent"), nullptr},
      {"findByPath, a missing child", w.findByPath("Camp/Wagon"), nullptr},
      {"findByPath, too deep", w.findByPath("Camp/Tent/Peg"), nullptr},
  };
  for (const Find& f : finds) {
    SCOPED_TRACE(f.what);
    if (!f.path) {
      // The text after << is evaluated only when the check fails, that is when something was
      // found, so the pointer is not null there.
      EXPECT_EQ(f.found, nullptr) << "found " << f.found->path();
    } else {
      // Ends the test on a null result, because the next line dereferences it.
      ASSERT_NE(f.found, nullptr);
      EXPECT_EQ(f.found->path(), f.path);
    }
  }
}

TEST_F(CoreLifetimeTest, TagLookupsSeeActiveObjectsAndFollowTagChanges) {
  t.addScene("Main", R"({"objects": [
    {"name": "Wolf", "tag": "Enemy"},
    {"name": "Sleeper", "tag": "Enemy", "active": false},
    {"name": "Deer", "tag": "Enemy"},
    {"name": "Den", "active": false, "children": [{"name": "Cub", "tag": "Enemy"}]},
    {"name": "Tree"}]})");
  ASSERT_TRUE(t.start());
  World& w = *t.world;
  // Sorted, so the comparison does not depend on the order in which the tagged objects are handed
  // out.
  auto names = [&](std::string_view tag) {
    std::vector<std::string> out;
    for (SceneObject* o : w.findAllWithTag(tag)) out.push_back(o->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(w.countWithTag("Enemy"), 2) << "inactive objects are not counted";
  EXPECT_EQ(names("Enemy"), (Lines{"Deer", "Wolf"}));
  ASSERT_NE(w.findWithTag("Enemy"), nullptr);
  EXPECT_EQ(w.findWithTag("Enemy")->name(), "Wolf");
  EXPECT_EQ(w.countWithTag("Player"), 0);
  EXPECT_EQ(w.findWithTag("Player"), nullptr);

  t.object("Sleeper").setActive(true);
  // The cub's own switch was never off; it becomes visible because its parent is switched on.
  t.object("Den").setActive(true);
  EXPECT_EQ(names("Enemy"), (Lines{"Cub", "Deer", "Sleeper", "Wolf"}));
  t.object("Deer").setTag("Dead");
  t.object("Tree").setTag("Enemy");
  EXPECT_EQ(names("Enemy"), (Lines{"Cub", "Sleeper", "Tree", "Wolf"}));
  EXPECT_EQ(names("Dead"), (Lines{"Deer"}));
  // The tree had no tag but has just become an enemy, so the den is the one object left without.
  EXPECT_EQ(w.countWithTag("Untagged"), 1) << "only Den is left untagged";

  w.destroyNow(t.object("Wolf"));
  w.destroyNow(t.object("Den"));
  // The cub goes with its den, which leaves Sleeper and Tree.
  EXPECT_EQ(w.countWithTag("Enemy"), 2);
  t.frames(1);
  // Takes the name and tag of the wolf destroyed above, after a frame has cleared that one away.
  // The list below must hold a single Wolf, the new one.
  SceneObject& wolf = w.createObject("Wolf");
  wolf.setTag("Enemy");
  EXPECT_EQ(names("Enemy"), (Lines{"Sleeper", "Tree", "Wolf"})) << "a new object joins its tag";
}

// The name index must see what a walk over the scene would: renames, activation, re-parenting,
// destruction, and "first" as first created.
TEST_F(CoreLifetimeTest, NameLookupsFollowRenamesActivationMovesAndDestruction) {
  t.addScene("Main", R"({"objects": [
    {"name": "Panel", "active": false},
    {"name": "Rig", "children": [{"name": "GunView"}]},
    {"name": "Panel"},
    {"name": "Camp", "children": [{"name": "Tent"}]}]})");
  ASSERT_TRUE(t.start());
  World& w = *t.world;
  // Two roots share the name Panel; a path lookup takes the first of them even though it is
  // switched off.
  SceneObject& hiddenPanel = *w.findByPath("Panel");
  SceneObject& gunView = t.object("Rig/GunView");
  // Copes with a failed lookup, and marks an object by its own switch alone: one that is off only
  // through its parent gets no "(off)".
  auto pathOf = [](SceneObject* o) { return o ? o->path() + (o->activeSelf() ? "" : " (off)") : "nothing"; };

  EXPECT_EQ(pathOf(w.findByNameIncludingInactive("Panel")), "Panel (off)") << "the first made, though hidden";
  // The roots are in the order of the scene: 0 the hidden Panel, 1 Rig, 2 the active Panel, 3
  // Camp.
  EXPECT_EQ(w.findByName("Panel"), w.roots()[2]) << "the first active one";
  EXPECT_EQ(w.findAllByName("Panel"), std::vector<SceneObject*>{w.roots()[2]}) << "every active one, no hidden one";

  gunView.setName("ScopeView");
  EXPECT_EQ(w.findByName("GunView"), nullptr) << "the rifle still found its gun view under the old name";
  EXPECT_EQ(pathOf(w.findByName("ScopeView")), "Rig/ScopeView");
  gunView.setName("GunView");
  EXPECT_EQ(pathOf(w.findByName("GunView")), "Rig/GunView");

  SceneObject& later = w.createObject("Panel");
  // The younger object takes the new name first and the older one second. An index that simply
  // appended on a rename would give the younger one as the first Board.
  later.setName("Board");
  w.roots()[2]->setName("Board");
  EXPECT_EQ(w.findByName("Board"), w.roots()[2]) << "a renamed object keeps its place in creation order";

  hiddenPanel.setActive(true);
  EXPECT_EQ(w.findByName("Panel"), &hiddenPanel);
  EXPECT_EQ(w.findAllByName("Panel"), std::vector<SceneObject*>{&hiddenPanel}) << "the renamed ones went from it";
  EXPECT_EQ(w.findAllByName("Board"), (std::vector<SceneObject*>{w.roots()[2], &later})) << "in creation order";
  w.destroyNow(hiddenPanel);
  EXPECT_EQ(w.findByNameIncludingInactive("Panel"), nullptr) << "a destroyed panel was still found";
  EXPECT_EQ(w.findByPath("Panel"), nullptr);

  SceneObject& tent = t.object("Camp/Tent");
  // A null parent makes the object a root, so its path shrinks to its own name and the old path
  // must find nothing.
  tent.setParent(nullptr);
  EXPECT_EQ(w.findByPath("Tent"), &tent) << "a child moved to the root is found by its own path";
  EXPECT_EQ(w.findByPath("Camp/Tent"), nullptr);
  t.object("Camp").setActive(false);
  // The tent's own switch stays on, yet the move under a switched-off parent must hide it from
  // findByName, while a path still reaches it.
  tent.setParent(&t.object("Camp"));
  EXPECT_EQ(w.findByName("Tent"), nullptr) << "under an inactive parent";
  EXPECT_EQ(w.findByPath("Camp/Tent"), &tent);

  t.frames(1);  // the destroyed go from the index with their memory
  EXPECT_EQ(w.findByNameIncludingInactive("Panel"), nullptr);
  SceneObject& fresh = w.createObject("Panel");
  EXPECT_EQ(w.findByName("Panel"), &fresh);
  EXPECT_EQ(pathOf(w.findByName("Board")), "Board");
}

// Typed lookups compare type identities; they must give what a dynamic_cast walk gave.
class Quarry : public Component {};
// Registered after Boar but placed before it in the herd, so the order of registration and the
// order of creation give different answers.
class Stag : public Quarry {};
class Boar : public Quarry {};
class Stray : public Quarry {};  // never registered

// Calls on an object look at its own components whether it is active or not. Calls on the world
// pass over inactive objects but do accept disabled components, and go by creation order across
// the derived types.
TEST_F(CoreLifetimeTest, TypedLookupsFindDerivedTypesInCreationOrder) {
  t.registry.add<Boar>("Boar");
  t.registry.add<Stag>("Stag");
  t.addScene("Main", R"({"objects": [
    {"name": "Sow", "active": false, "components": [{"type": "Boar"}]},
    {"name": "Sleeping", "active": false, "components": [{"type": "Stag"}]},
    {"name": "Herd", "components": [{"type": "Tracker"}, {"type": "Stag"}, {"type": "Boar"}]},
    {"name": "Boar", "components": [{"type": "Boar", "enabled": false}]}]})");
  ASSERT_TRUE(t.start());
  World& w = *t.world;
  SceneObject& herd = t.object("Herd");

  EXPECT_EQ(herd.getComponent<Quarry>(), herd.getComponent<Stag>()) << "the first quarry on the object";
  EXPECT_EQ(herd.getComponents<Quarry>().size(), 2u);
  EXPECT_EQ(herd.getComponent<Stray>(), nullptr);
  EXPECT_EQ(t.object("Boar").getComponent<Boar>(), &t.component<Boar>("Boar")) << "disabled ones count";

  EXPECT_EQ(w.findComponent<Quarry>(), herd.getComponent<Stag>())
      << "the first quarry made on an active object: the herd's stag, not its boar, whose type came first";
  // The sow's boar was made earlier, but its object is inactive, so the herd's is the first that
  // counts.
  EXPECT_EQ(w.findComponent<Boar>(), herd.getComponent<Boar>());
  EXPECT_EQ(w.findWithComponent(*t.registry.find("Boar")), &herd);
  EXPECT_EQ(w.findComponent<Stray>(), nullptr);

  herd.setActive(false);
  // Sow, Sleeping and now Herd are inactive, which leaves the object named Boar with its disabled
  // component.
  EXPECT_EQ(w.findComponent<Quarry>(), &t.component<Boar>("Boar"))
      << "with the herd gone the disabled boar is the first quarry";
  // Added straight from code, with no registry entry, so the lookup by base type must work from
  // the type itself.
  Stray& stray = w.createObject("Stray").addComponent<Stray>();
  t.object("Boar").setActive(false);
  EXPECT_EQ(w.findComponent<Quarry>(), &stray) << "a type never registered is found as well";
  t.object("Sleeping").setActive(true);
  EXPECT_EQ(w.findComponent<Quarry>(), &t.component<Stag>("Sleeping")) << "first made wins across types";

  // Destroys the component and not its object, which stays active, so the lookup must notice that
  // the component alone is gone.
  w.destroy(t.component<Stag>("Sleeping"));
  t.frames(1);
  EXPECT_EQ(w.findComponent<Quarry>(), &stray) << "a destroyed component is not found";
  // The herd still has a stag but is inactive, and the other stag was just destroyed, so no object
  // qualifies.
  EXPECT_EQ(w.findWithComponent(*t.registry.find("Stag")), nullptr);
}

}  // namespace
}  // namespace hunt
