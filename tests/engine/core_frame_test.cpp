// The order of one frame: which hooks run, in which step, for which components.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;
using Lines = std::vector<std::string>;

// Writes "<object> <hook>" to the world's log for every hook it gets.
class Recorder : public Component {
 public:
  // Read once, in onStart, so setting it after the component has started does nothing. Scenes set
  // it through their "fields" entry, under the name given in reflect.
  bool routine = false;  // runs a routine that notes each resume

  void onCreate() override { note("onCreate"); }
  void onStart() override {
    note("onStart");
    // Started inside the start step, the routine reaches its first nextFrame wait at once, which
    // is why no test expects a "routine" line in the frame that holds onStart.
    if (routine) startRoutine(everyFrame());
  }
  void onPhysicsStep() override { note("onPhysicsStep"); }
  void onFrame() override { note("onFrame"); }
  void onAfterFrame() override { note("onAfterFrame"); }
  void onGui() override { note("onGui"); }
  void onDestroy() override { note("onDestroy"); }

  static void reflect(TypeBuilder<Recorder>& t) { t.field("routine", &Recorder::routine); }

 private:
  // The wait stands before the note, so a line means one completed resume: a component started in
  // frame 1 writes its first "routine" line in frame 2.
  Routine everyFrame() {
    for (;;) {
      co_await nextFrame();
      note("routine");
    }
  }
  // The line carries the object's name and not the component's, so several Recorders on one object
  // write identical lines. The tests that count lines depend on this.
  void note(const char* hook) { log(object().name() + " " + hook); }
};

// Runs what the test hands it, in its own onFrame.
class Script : public Component {
 public:
  // Set by a test straight on the component once the world has started. Anything the function
  // captures by reference has to outlive the frames that are run after it.
  std::function<void(Script&)> frame;
  void onFrame() override {
    // Calling an empty std::function throws std::bad_function_call, so a Script that was given
    // nothing must skip the call.
    if (frame) frame(*this);
  }
};

// Holds one world for the tests that need a single one. Tests that walk a table of cases build a
// new TestWorld per case instead, so that no log, clock or scene carries over from one case to the
// next.
class CoreFrameTest : public ::testing::Test {
 protected:
  // Scenes name their components by these strings, so the types are registered before a test adds
  // its scene and starts the world. Types that only one test needs are registered in that test.
  void SetUp() override {
    t.registry.add<Recorder>("Recorder");
    t.registry.add<Script>("Script");
  }
  // Empties the log, runs one frame and returns a copy of what that frame wrote. Lines written
  // between frames, such as those from onCreate at the load, are lost here, so a test that cares
  // about them must compare t.logLines first.
  Lines frame(double frameTime) {
    t.logLines.clear();
    t.frames(1, frameTime);
    return t.logLines;
  }

  TestWorld t;
};

// The length matches the step of 0.02 that PhysicsStepsFollowScaledTime finds inside
// onPhysicsStep; if the step changes, both constants and the expected lines built on them must
// follow.
constexpr double kOneStep = 0.02;   // a frame that holds exactly one physics step
constexpr double kTwoSteps = 0.04;  // and one that holds two

// Two objects with the same component show that a hook goes to every object before the next hook
// begins. With one object, a frame that ran all of A's hooks and then all of B's would look the
// same.
TEST_F(CoreFrameTest, HooksRunInFrameOrder) {
  t.addScene("Main", R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"routine": true}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"routine": true}}]}]})");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.logLines, (Lines{"A onCreate", "B onCreate"})) << "onCreate runs when the scene is loaded";

  // A frame of 0.04 holds two steps of 0.02, and the step pass goes over both objects twice: A, B,
  // A, B and not A, A, B, B. Both routines were started in this frame and are still waiting, so
  // they write nothing.
  EXPECT_EQ(frame(kTwoSteps), (Lines{"A onStart", "B onStart",                   // 3. pending starts
                                     "A onPhysicsStep", "B onPhysicsStep",       // 4. every step runs
                                     "A onPhysicsStep", "B onPhysicsStep",       //    before any frame
                                     "A onFrame", "B onFrame",                   // 5.
                                     "A onAfterFrame", "B onAfterFrame",         // 8. (routines wait)
                                     "A onGui", "B onGui"}))                     // 9.
      << "first frame";
  // The first frame's lines without the starts, and with the routines resumed between onFrame and
  // onAfterFrame. It is compared twice to show that the order has settled.
  const Lines later{"A onPhysicsStep", "B onPhysicsStep", "A onPhysicsStep", "B onPhysicsStep",
                    "A onFrame",       "B onFrame",       "A routine",       "B routine",
                    "A onAfterFrame",  "B onAfterFrame",  "A onGui",         "B onGui"};
  EXPECT_EQ(frame(kTwoSteps), later) << "second frame: onStart is not repeated, routines resume after onFrame";
  EXPECT_EQ(frame(kTwoSteps), later) << "third frame";
}

// Sees every step of the frame that a component can: the game's hooks, a routine, a scheduled
// operation and the engine's own per-step calls.
class Stepper : public EngineComponent {
 public:
  void onCreate() override { note("onCreate"); }
  void onStart() override {
    // Input and time leave no log line of their own, so their place in the frame is read off here:
    // if onStart already sees the tap and the advanced clock, both were updated before the pending
    // starts ran. Four characters turn "0.020000" into "0.02".
    const Time& time = world().time();
    note(std::string("onStart") + (world().input().getButtonDown("Fire1") ? ", Fire1 down" : ", Fire1 up") +
         ", time " + std::to_string(time.time).substr(0, 4));
    startRoutine(everyFrame());
    // With both numbers zero the expected lines hold one Tick per frame, the first frame included,
    // while the routine started just above needs a frame to pass before it resumes.
    invokeRepeating("Tick", 0, 0);
  }
  void onPhysicsStep() override { note("onPhysicsStep"); }
  void onEnginePhysicsStep() override { note("onEnginePhysicsStep"); }
  void onFrame() override {
    note("onFrame");
    // The count is 1 during the first frame, so this is the second. Both requests are made in the
    // middle of onFrame, and the object still gets its later hooks; the destruction and the load
    // show up at the end of the frame.
    if (world().time().frameCount == 2) {
      world().destroy(object());
      world().loadScene("Next");
    }
  }
  void onEngineFrame() override { note("onEngineFrame"); }
  void onAfterFrame() override { note("onAfterFrame"); }
  void onGui() override { note("onGui"); }
  void onDestroy() override { note("onDestroy"); }
  void Tick() { note("scheduled Tick"); }

  // invokeRepeating asks for the method by this string, so the name registered here and the one
  // used in onStart have to agree.
  static void reflect(TypeBuilder<Stepper>& t) { t.command("Tick", &Stepper::Tick); }

 private:
  Routine everyFrame() {
    for (;;) {
      co_await nextFrame();
      note("routine");
    }
  }
  void note(const std::string& what) { log(object().name() + " " + what); }
};

// An engine system that only says when the world gives it its turn.
class StepWitness : public EngineSystem {
 public:
  // Writes no object name, since a system belongs to the world and not to an object; the "system"
  // prefix keeps its lines apart from the component's.
  void physicsStep(World& world) override { world.log("system physicsStep"); }
  void frameStep(World& world) override { world.log("system frameStep"); }
};

// A pass visits only the types that override its hook; a hook overridden out of plain sight must
// still count: through a base class, kept private, or on an engine component.
class HerdBase : public Component {
 public:
  void onFrame() override { log(object().name() + " onFrame"); }
};
// Declares nothing itself. A test for overridden hooks that looked at the registered class alone,
// and not at what it inherits, would leave it out of the onFrame pass.
class Herd : public HerdBase {};
// Members of a class are private by default, so &PrivateGui::onGui cannot be named from outside,
// while a virtual call through the base still reaches it. Finding the hook must not depend on
// access to it.
class PrivateGui : public Component {
  void onGui() override { log(object().name() + " onGui"); }
};
class EngineBase : public EngineComponent {
 public:
  void onEngineFrame() override { log(object().name() + " onEngineFrame"); }
};
class Engine : public EngineBase {};
// The opposite case: it overrides no hook, so its frameHooks() has to be 0. Without it, a world
// that visited every type in every pass would still give the expected lines.
class Quiet : public EngineComponent {};

TEST_F(CoreFrameTest, HooksOverriddenThroughABaseOrKeptPrivateAreCalled) {
  t.registry.add<Herd>("Herd");
  t.registry.add<PrivateGui>("PrivateGui");
  t.registry.add<Engine>("Engine");
  t.registry.add<Quiet>("Quiet");
  t.addScene("Main", R"({"objects": [
    {"name": "H", "components": [{"type": "Herd"}, {"type": "Quiet"}]},
    {"name": "P", "components": [{"type": "PrivateGui"}]},
    {"name": "E", "components": [{"type": "Engine"}]}]})");
  ASSERT_TRUE(t.start());
  // 0.01 is shorter than a physics step. The order of the lines follows the passes and not the
  // scene: E comes last in the data, yet its engine hook runs before P's onGui.
  EXPECT_EQ(frame(0.01), (Lines{"H onFrame", "E onEngineFrame", "P onGui"}));
  EXPECT_EQ(t.component<Quiet>("H").frameHooks(), 0) << "a type with no hooks is visited by some pass";
}

// A type whose hooks only show is left out of the passes of a world that nobody draws, on its
// object and when added later, and called as any other where the frames are drawn.
class Shows : public EngineComponent {
 public:
  // Marks the whole type, not a single hook. Engine overrides the same hook without the mark, so
  // the test can tell a type that was left out from a pass that did not run.
  static constexpr bool kOnlyShows = true;
  void onEngineFrame() override { log(object().name() + " shows"); }
};

TEST_F(CoreFrameTest, HooksThatOnlyShowRunOnlyWhereTheFramesAreDrawn) {
  for (bool drawn : {false, true}) {
    TestWorld w;
    // Set before start, so the world is built and its scene loaded with the choice already made.
    w.drawn = drawn;
    w.registry.add<Shows>("Shows");
    w.registry.add<Engine>("Engine");
    w.addScene("Main", R"({"objects": [{"name": "S", "components": [{"type": "Shows"}, {"type": "Engine"}]}]})");
    ASSERT_TRUE(w.start());
    // A second Shows, added after the load, goes behind Engine on the same object. That gives the
    // drawn order "shows", "onEngineFrame", "shows" and checks that adding a component applies the
    // same rule as loading one.
    w.object("S").addComponent<Shows>();
    w.logLines.clear();
    w.frames(1, 0.01);
    EXPECT_EQ(w.logLines, drawn ? (Lines{"S shows", "S onEngineFrame", "S shows"}) : (Lines{"S onEngineFrame"}))
        << (drawn ? "drawn" : "not drawn");
  }
}

TEST_F(CoreFrameTest, TheWholeFrameRunsInItsWrittenOrder) {
  t.registry.add<Stepper>("Stepper");
  t.addScene("Main", R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]}]})");
  t.addScene("Next", R"({"objects": [{"name": "N", "components": [{"type": "Recorder"}]}]})");
  ASSERT_TRUE(t.start());
  // The system joins after the scene has loaded and before the first frame, so its lines are
  // expected from the first physics step on.
  t.world->addSystem(std::make_unique<StepWitness>());
  // Tapped before the frame runs, so that the first frame's input step turns it into the button
  // press that onStart reports.
  t.world->input().driver().tap("Fire1");

  // One step per frame keeps each line single, so the list reads as the frame's sequence. Within
  // the physics step, the hooks, the systems and the engine components each take their turn in
  // that order.
  EXPECT_EQ(frame(kOneStep), (Lines{
                                 "S onStart, Fire1 down, time 0.02",  // 1. input and 2. time come first
                                 "S onPhysicsStep",                   // 4. a physics step: the hooks,
                                 "system physicsStep",                //    the engine systems,
                                 "S onEnginePhysicsStep",             //    the engine components
                                 "S onFrame",                         // 5.
                                 "S scheduled Tick",                  // 6. (the routine waits a frame)
                                 "system frameStep",                  // 7. engine systems,
                                 "S onEngineFrame",                   //    then engine components
                                 "S onAfterFrame",                    // 8.
                                 "S onGui",                           // 9.
                             }))
      << "first frame: the animals would move before their behaviours chose where to go";
  // S asks for its own destruction during onFrame, yet the routine, the schedule, the engine step,
  // onAfterFrame and onGui still reach it. It gets one onDestroy although its scene is replaced as
  // well, and N gets nothing beyond onCreate until a next frame.
  EXPECT_EQ(frame(kOneStep), (Lines{
                                 "S onPhysicsStep", "system physicsStep", "S onEnginePhysicsStep",
                                 "S onFrame",
                                 "S routine", "S scheduled Tick",      // 6. routines, then schedules
                                 "system frameStep", "S onEngineFrame",  // 7.
                                 "S onAfterFrame", "S onGui",
                                 "S onDestroy",                        // 10. destructions,
                                 "N onCreate",                         //     then the requested load
                             }))
      << "second frame: a routine's wait would end after the clips and agents had already moved";
}

// Switches off the object at `target` in its own onStart, as a menu hides a panel when it starts.
class Switcher : public Component {
 public:
  // A path such as "Holder/A". Empty means that the component does nothing, which is how it stays
  // in the cases that switch the object off by other means.
  std::string target;
  void onStart() override {
    // Runs in the middle of the start pass. The Director stands before Holder in the scene, so A
    // is still waiting for its own onStart when its object goes off.
    if (SceneObject* o = target.empty() ? nullptr : world().findByPath(target)) o->setActive(false);
  }
};

// Ways a component can be switched off before its first frame, and switched on again.
struct StartCase {
  const char* what;
  // Called after the scene has loaded, so A already has its onCreate but not yet its onStart.
  std::function<void(TestWorld&)> switchOff;  // before the first frame
  std::function<void(TestWorld&)> switchOn;   // after three frames
};

// A start that is pending must survive the time a component is off: it may neither run then nor be
// dropped, whichever of the object, its parent or the component itself was switched.
TEST_F(CoreFrameTest, AComponentSwitchedOffBeforeItsFirstFrameStartsOnlyOnceSwitchedOn) {
  const std::vector<StartCase> cases = {
      {"its object switched off by the host", [](TestWorld& w) { w.object("Holder/A").setActive(false); },
       [](TestWorld& w) { w.object("Holder/A").setActive(true); }},
      {"its parent switched off by the host", [](TestWorld& w) { w.object("Holder").setActive(false); },
       [](TestWorld& w) { w.object("Holder").setActive(true); }},
      {"its object switched off by an earlier component's onStart, in the same frame",
       [](TestWorld& w) { w.component<Switcher>("Director").target = "Holder/A"; },
       [](TestWorld& w) { w.object("Holder/A").setActive(true); }},
      {"itself disabled by the host", [](TestWorld& w) { w.component<Recorder>("Holder/A").setEnabled(false); },
       [](TestWorld& w) { w.component<Recorder>("Holder/A").setEnabled(true); }},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.registry.add<Recorder>("Recorder");
    w.registry.add<Switcher>("Switcher");
    w.addScene("Main", R"({"objects": [
      {"name": "Director", "components": [{"type": "Switcher"}]},
      {"name": "Holder", "children": [{"name": "A", "components": [{"type": "Recorder"}]}]}]})");
    ASSERT_TRUE(w.start());
    c.switchOff(w);
    // Drops the "A onCreate" line of the load, so that the comparison below covers the three
    // frames alone.
    w.logLines.clear();
    // Three frames, not one, so that a start that was merely put off by a frame would show as
    // well.
    w.frames(3, kOneStep);
    EXPECT_EQ(w.logLines, Lines{}) << "a component that is off started (a hidden panel ran its start-up)";

    c.switchOn(w);
    w.logLines.clear();
    w.frames(1, kOneStep);
    // Start and all other hooks fall in the same frame: the component does not lose a frame to its
    // onStart, and its physics step already follows it.
    EXPECT_EQ(w.logLines, (Lines{"A onStart", "A onPhysicsStep", "A onFrame", "A onAfterFrame", "A onGui"}))
        << "the first frame after switching it on starts it";
  }
}

TEST_F(CoreFrameTest, ComponentCreatedMidFrameStartsInTheNextFrame) {
  t.addScene("Main", R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder"}]},
    {"name": "Director", "components": [{"type": "Script"}]}]})");
  ASSERT_TRUE(t.start());
  t.component<Script>("Director").frame = [](Script& s) {
    // The function runs in every frame; the count limits the spawning to the first, so the second
    // frame shows C's hooks alone.
    if (s.world().time().frameCount != 1) return;
    s.log("spawn");
    // The log lines on either side bracket this call: "C onCreate" between them shows that
    // onCreate runs inside addComponent, before it returns to the caller.
    s.world().createObject("C").addComponent<Recorder>();
    s.log("spawned");
  };

  // C joins while the onFrame pass is under way and gets neither that pass nor the later
  // onAfterFrame and onGui. If it did, it would have those hooks before its onStart.
  EXPECT_EQ(frame(kOneStep), (Lines{"A onStart", "A onPhysicsStep", "A onFrame", "spawn", "C onCreate", "spawned",
                                    "A onAfterFrame", "A onGui"}))
      << "C gets onCreate at once and nothing else in the frame it was made";
  EXPECT_EQ(frame(kOneStep), (Lines{"C onStart", "A onPhysicsStep", "C onPhysicsStep", "A onFrame", "C onFrame",
                                    "A onAfterFrame", "C onAfterFrame", "A onGui", "C onGui"}));
}

TEST_F(CoreFrameTest, DestructionAndSceneLoadWaitForTheEndOfTheFrame) {
  t.addScene("Main", R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder"}]},
    {"name": "B", "components": [{"type": "Recorder"}]},
    {"name": "Director", "components": [{"type": "Script"}]}]})");
  t.addScene("Next", R"({"objects": [{"name": "N", "components": [{"type": "Recorder"}]}]})");
  ASSERT_TRUE(t.start());
  t.component<Script>("Director").frame = [](Script& s) {
    World& w = s.world();
    if (w.time().frameCount != 1) return;
    // Marks B without removing it: the lookup two lines down still finds it, and the scene's name
    // is still "Main" after the load has been asked for.
    w.destroy(*w.findByName("B"));
    w.loadScene("Next");
    s.log("asked in " + w.sceneName() + (w.findByName("B") ? ", B still there" : ", B gone"));
  };

  // B's destruction was asked for by name and comes first; A goes with the old scene, before the
  // new scene's N is created. B is not destroyed a second time by the load.
  EXPECT_EQ(frame(kOneStep), (Lines{"A onStart", "B onStart", "A onPhysicsStep", "B onPhysicsStep", "A onFrame",
                                    "B onFrame", "asked in Main, B still there", "A onAfterFrame",
                                    "B onAfterFrame", "A onGui", "B onGui",
                                    "B onDestroy",                 // 10. destructions first,
                                    "A onDestroy", "N onCreate"}))  //     then the scene load
      << "B and the old scene keep all their hooks until the frame ends";
  EXPECT_EQ(t.world->sceneName(), "Next");
  EXPECT_EQ(frame(kOneStep), (Lines{"N onStart", "N onPhysicsStep", "N onFrame", "N onAfterFrame", "N onGui"}));
}

TEST_F(CoreFrameTest, InactiveObjectsAndDisabledComponentsGetNoCalls) {
  // Three ways of being off: the object itself, a parent above an object that is active on its
  // own, and, once the world has started, the component alone.
  t.addScene("Main", R"({"objects": [
    {"name": "Hidden", "active": false, "components": [{"type": "Recorder"}]},
    {"name": "Parent", "active": false, "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]},
    {"name": "Off", "components": [{"type": "Recorder"}]}]})");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.logLines, (Lines{"Off onCreate"})) << "components of inactive objects wait for their first activation";
  // Off has had its onCreate at the load, so what it still has open is its onStart; the other two
  // have open both.
  t.component<Recorder>("Off").setEnabled(false);

  EXPECT_EQ(frame(kOneStep), Lines{}) << "nothing is active and enabled";
  EXPECT_EQ(frame(kOneStep), Lines{});

  t.logLines.clear();
  t.object("Hidden").setActive(true);
  t.object("Parent").setActive(true);
  // Checked before a frame is run: the call to setActive itself brings onCreate, and for Child it
  // is the parent's activation that does so.
  EXPECT_EQ(t.logLines, (Lines{"Hidden onCreate", "Child onCreate"})) << "onCreate comes with the activation";
  t.component<Recorder>("Off").setEnabled(true);
  // The starts come in another order than the rest. Off was created at the load and the other two
  // at their activation, so Off starts first, while the passes follow the order of the scene:
  // Hidden, Child, Off.
  EXPECT_EQ(frame(kOneStep), (Lines{"Off onStart", "Hidden onStart", "Child onStart", "Hidden onPhysicsStep",
                                    "Child onPhysicsStep", "Off onPhysicsStep", "Hidden onFrame", "Child onFrame",
                                    "Off onFrame", "Hidden onAfterFrame", "Child onAfterFrame", "Off onAfterFrame",
                                    "Hidden onGui", "Child onGui", "Off onGui"}));

  t.object("Parent").setActive(false);
  t.object("Hidden").setActive(false);
  t.component<Recorder>("Off").setEnabled(false);
  EXPECT_EQ(frame(kOneStep), Lines{}) << "deactivated again";
  // Only Parent is switched on again, so Child alone gets hooks; Hidden and Off stay silent.
  t.object("Parent").setActive(true);
  EXPECT_EQ(frame(kOneStep), (Lines{"Child onPhysicsStep", "Child onFrame", "Child onAfterFrame", "Child onGui"}))
      << "a second activation repeats neither onCreate nor onStart";
}

// What a component does to others in its own onFrame, and what they get in the rest of that frame and
// in the next: a pass decides at each component's turn, not when it began.
struct MidPassCase {
  const char* what;
  std::function<void(TestWorld&)> before;  // by the host, before the frame; may be empty
  std::function<void(World&)> during;      // by A, in its onFrame
  // The full logs expected from the frame in which the switch is made and from the one after it.
  Lines thisFrame, nextFrame;
};

TEST_F(CoreFrameTest, ASwitchDuringAPassCountsAtEachComponentsTurn) {
  // Looks among inactive objects too, and dereferences both results without a check, so the named
  // object has to exist and carry a Recorder.
  auto recorder = [](World& w, const char* name) -> Recorder& {
    return *w.findByNameIncludingInactive(name)->getComponent<Recorder>();
  };
  const Lines earlyOnly{"Early onPhysicsStep", "Early onFrame", "Early onAfterFrame", "Early onGui"};
  // The log of a frame with nothing switched off. A writes no lines itself, so its turn between
  // Early and B is not visible here.
  const Lines both{"Early onPhysicsStep", "B onPhysicsStep", "Early onFrame", "B onFrame",
                   "Early onAfterFrame", "B onAfterFrame", "Early onGui", "B onGui"};
  // The switch happens in onFrame, after the frame's physics step, so B's step line stays even
  // where B loses the rest. In the last case it is the other way round: B was off during the step,
  // comes on before its onFrame turn, and is missing from the step alone.
  const std::vector<MidPassCase> cases = {
      {"a later component switched off", nullptr, [&](World& w) { recorder(w, "B").setEnabled(false); },
       {"Early onPhysicsStep", "B onPhysicsStep", "Early onFrame", "Early onAfterFrame", "Early onGui"}, earlyOnly},
      {"a later component switched off and on again before its turn", nullptr,
       [&](World& w) {
         recorder(w, "B").setEnabled(false);
         recorder(w, "B").setEnabled(true);
       },
       both, both},
      {"a later component's object deactivated", nullptr, [](World& w) { w.findByName("B")->setActive(false); },
       {"Early onPhysicsStep", "B onPhysicsStep", "Early onFrame", "Early onAfterFrame", "Early onGui"}, earlyOnly},
      {"a later component's object destroyed at once", nullptr, [](World& w) { w.destroyNow(*w.findByName("B")); },
       {"Early onPhysicsStep", "B onPhysicsStep", "Early onFrame", "B onDestroy", "Early onAfterFrame", "Early onGui"},
       earlyOnly},
      {"an earlier component switched off after its turn", nullptr,
       [&](World& w) { recorder(w, "Early").setEnabled(false); },
       {"Early onPhysicsStep", "B onPhysicsStep", "Early onFrame", "B onFrame", "B onAfterFrame", "B onGui"},
       {"B onPhysicsStep", "B onFrame", "B onAfterFrame", "B onGui"}},
      {"a later component, off since the last frame, switched on",
       [](TestWorld& w) { w.component<Recorder>("B").setEnabled(false); },
       [&](World& w) { recorder(w, "B").setEnabled(true); },
       {"Early onPhysicsStep", "Early onFrame", "B onFrame", "Early onAfterFrame", "B onAfterFrame", "Early onGui",
        "B onGui"},
       both},
  };
  for (const MidPassCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.registry.add<Recorder>("Recorder");
    w.registry.add<Script>("Script");
    w.addScene("Main", R"({"objects": [
      {"name": "Early", "components": [{"type": "Recorder"}]},
      {"name": "A", "components": [{"type": "Script"}]},
      {"name": "B", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(w.start());
    // Uses up the frame that holds the onStart calls, so the lists below need not contain them.
    w.frames(1, kOneStep);
    // The cases with nullptr hold an empty function, which tests as false.
    if (c.before) c.before(w);
    bool done = false;
    w.component<Script>("A").frame = [&](Script& s) {
      // The exchange returns the old value, so the change is made in the first call and skipped in
      // the later ones. Without it, the frames after the switch would make the change again and
      // undo the final check.
      if (!std::exchange(done, true)) c.during(s.world());
    };
    w.logLines.clear();
    w.frames(1, kOneStep);
    EXPECT_EQ(w.logLines, c.thisFrame) << "the frame of the switch";
    w.logLines.clear();
    w.frames(1, kOneStep);
    EXPECT_EQ(w.logLines, c.nextFrame) << "the frame after it";

    // Everything still there switched on again gets every hook, in its old order.
    if (SceneObject* b = w.world->findByNameIncludingInactive("B")) {
      b->setActive(true);
      b->getComponent<Recorder>()->setEnabled(true);
      w.component<Recorder>("Early").setEnabled(true);
      w.logLines.clear();
      w.frames(1, kOneStep);
      // Being off must not cost a component its place: one that was put at the end when it came
      // back would give B before Early here.
      EXPECT_EQ(w.logLines, both) << "switched on again";
    }
  }
}

// A component that adds others while it is being created, as a behaviour adding the parts it needs does.
class Builder : public Component {
 public:
  void onCreate() override {
    // Adds to the object while its own components are still being created. Each new Recorder must
    // get one onCreate, whether it comes from addComponent or from a pass that meets it
    // afterwards; the Recorder listed after the Builder in the scene must not be passed over.
    for (int i = 0; i < 8; ++i) object().addComponent<Recorder>();
    world().createObject("Part", &object()).addComponent<Recorder>();
  }
};

TEST_F(CoreFrameTest, ComponentsAddedDuringOnCreateAreCreatedOnce) {
  t.registry.add<Builder>("Builder");
  t.addScene("Main", R"({"objects": [
    {"name": "Hidden", "active": false, "components": [{"type": "Builder"}, {"type": "Recorder"}]},
    {"name": "Shown", "components": [{"type": "Builder"}, {"type": "Recorder"}]}]})");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(std::count(t.logLines.begin(), t.logLines.end(), "Shown onCreate"), 9) << "8 added and 1 from data";
  // One, because Hidden's Builder has not run yet: its part does not exist until the object is
  // activated.
  EXPECT_EQ(std::count(t.logLines.begin(), t.logLines.end(), "Part onCreate"), 1);
  t.logLines.clear();
  t.object("Hidden").setActive(true);
  EXPECT_EQ(std::count(t.logLines.begin(), t.logLines.end(), "Hidden onCreate"), 9);
  // The log was emptied before the activation, so this is the part made under Hidden and not the
  // earlier one again.
  EXPECT_EQ(std::count(t.logLines.begin(), t.logLines.end(), "Part onCreate"), 1);
  t.logLines.clear();
  t.frames(1, kOneStep);
  EXPECT_EQ(std::count(t.logLines.begin(), t.logLines.end(), "Shown onFrame"), 9);
  EXPECT_EQ(std::count(t.logLines.begin(), t.logLines.end(), "Hidden onFrame"), 9);
  // Each Builder made an object with this name, one under Shown and one under Hidden, so two lines
  // are expected where the objects above have 8 + 1 = 9.
  EXPECT_EQ(std::count(t.logLines.begin(), t.logLines.end(), "Part onFrame"), 2);
}

// Throws from the hooks the test names.
class Faulty : public Component {
 public:
  // This and onFrame throw on every call, while onAfterFrame works and writes a line, to show that
  // a component with failing hooks still gets its others.
  void onStart() override { throw std::runtime_error("no rifle assigned"); }
  void onFrame() override { throw std::runtime_error("index 7 out of range"); }
  void onAfterFrame() override { log("Faulty onAfterFrame"); }
};

TEST_F(CoreFrameTest, AThrowingHookIsReportedOnceAndTheFrameGoesOn) {
  t.registry.add<Faulty>("Faulty");
  t.addScene("Main", R"({"objects": [
    {"name": "Gun", "components": [{"type": "Faulty"}, {"type": "Recorder"}]},
    {"name": "B", "components": [{"type": "Recorder"}]}]})");
  ASSERT_TRUE(t.start());
  // onFrame fails three times over these frames and is reported once. The Recorder behind Faulty
  // on the same object, and the one on B, have to get their hooks in each of them.
  for (int i = 0; i < 3; ++i) {
    Lines lines = frame(kOneStep);
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    for (const char* line : {"Gun onFrame", "B onFrame", "Faulty onAfterFrame", "Gun onAfterFrame"})
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  }
  // Stops the test on a wrong count, since the lines below index both entries.
  ASSERT_EQ(t.diagnostics.size(), 2u) << "one report per failing hook, not one per frame";
  EXPECT_NE(t.diagnostics[0].find("Faulty on Gun: onStart failed: no rifle assigned"), std::string::npos)
      << t.diagnostics[0];
  EXPECT_NE(t.diagnostics[1].find("Faulty on Gun: onFrame failed: index 7 out of range"), std::string::npos)
      << t.diagnostics[1];
}

// Counts the physics steps it is given and the step length it sees in them.
class StepCounter : public Component {
 public:
  int steps = 0;
  // Starts at 0 and stays there if no step is run, which the test has to allow for.
  double longestStep = 0;
  void onPhysicsStep() override {
    ++steps;
    // Inside a physics step deltaTime is the length of the step and not of the frame. Keeping the
    // largest value shows up a step that was given the frame's longer time, such as 1/30.
    longestStep = std::max(longestStep, world().time().deltaTime);
  }
};

struct StepCase {
  const char* what;
  double frameTime;
  double timeScale;
  int frames;
  // The number of steps expected over all the frames together, not per frame.
  int steps;
};

TEST_F(CoreFrameTest, PhysicsStepsFollowScaledTime) {
  // Steps are the scaled time divided by 0.02. One frame at 60 fps is 0.0167 and holds none; six
  // make 0.1, which holds 5; a second at half speed is 0.5 and holds 25. One frame of 1.0 would
  // hold 50 and is cut to 16.
  const std::vector<StepCase> cases = {
      {"60 fps, one frame", 1.0 / 60, 1, 1, 0},
      {"60 fps, six frames", 1.0 / 60, 1, 6, 5},
      {"60 fps, one second", 1.0 / 60, 1, 60, 50},
      {"50 fps", 1.0 / 50, 1, 10, 10},
      {"30 fps", 1.0 / 30, 1, 30, 50},
      {"half speed", 1.0 / 60, 0.5, 60, 25},
      {"double speed", 1.0 / 60, 2, 60, 100},
      {"paused", 1.0 / 60, 0, 60, 0},
      {"one long frame is bounded", 1.0, 1, 1, 16},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.registry.add<StepCounter>("StepCounter");
    w.addScene("Main", R"({"objects": [{"name": "Body", "components": [{"type": "StepCounter"}]}]})");
    ASSERT_TRUE(w.start());
    w.world->setTimeScale(c.timeScale);
    w.frames(c.frames, c.frameTime);
    const StepCounter& counter = w.component<StepCounter>("Body");
    EXPECT_EQ(counter.steps, c.steps) << "physics steps after " << c.frames << " frames";
    // The first case and the paused one run no step, so longestStep is still 0 there.
    if (counter.steps > 0) {
      EXPECT_DOUBLE_EQ(counter.longestStep, 0.02) << "deltaTime inside a physics step";
    }
    // Once the steps are over, deltaTime is the frame's own again. The bound on steps does not
    // shorten it: the long frame still reports 1.0.
    EXPECT_DOUBLE_EQ(w.world->time().deltaTime, c.frameTime * c.timeScale) << "deltaTime after the steps";
  }
}

TEST_F(CoreFrameTest, TimeScaleZeroStopsGameTimeButNotTheFrames) {
  t.registry.add<StepCounter>("StepCounter");
  t.addScene("Main", R"({"objects": [{"name": "Body", "components": [{"type": "StepCounter"}]}]})");
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.world->time().frameCount, 0);
  // 30 frames of 0.1 are 3.0 of game time, at five steps a frame, which stays under the bound of
  // 16.
  t.frames(30, 0.1);
  EXPECT_EQ(t.world->time().frameCount, 30);
  // Adding 0.1 thirty times leaves a rounding error, hence a tolerance and not an exact
  // comparison.
  EXPECT_NEAR(t.world->time().time, 3.0, 1e-9);

  t.world->setTimeScale(0);
  t.frames(30, 0.1);
  EXPECT_EQ(t.world->time().frameCount, 60) << "frames go on";
  EXPECT_NEAR(t.world->time().time, 3.0, 1e-9) << "game time stands still";
  // Compared exactly, because any frame time multiplied by a scale of 0 is 0.
  EXPECT_EQ(t.world->time().deltaTime, 0.0);
  EXPECT_NEAR(t.world->time().unscaledTime, 6.0, 1e-9) << "unscaled time follows the frames";
  EXPECT_NEAR(t.world->time().unscaledDeltaTime, 0.1, 1e-12);
  // 3.0 / 0.02 = 150, all from the frames before the pause; the 30 paused frames add none.
  EXPECT_EQ(t.component<StepCounter>("Body").steps, 150) << "no physics steps while paused";

  t.world->setTimeScale(-2);
  EXPECT_EQ(t.world->timeScale(), 0.0) << "a negative time scale would run time backwards";
}

}  // namespace
}  // namespace hunt
