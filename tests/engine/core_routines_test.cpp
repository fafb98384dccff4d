// Timed routines and operations scheduled by command name: when they resume, and that they end with
// their component.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;
using Lines = std::vector<std::string>;

// Routines and commands that note the frame they run in ("beep 5").
class Caller : public Component {
 public:
  // The frame number in each line lets one list of strings check both what ran and when, including
  // the order within a frame.
  void note(const std::string& what) { log(what + " " + std::to_string(world().time().frameCount)); }

  // Logs "wait" while startRoutine is still running, since the body runs up to its first co_await.
  // Each later line needs a resume: one when the game time is reached, then one more a frame after
  // that.
  Routine waitThenNote(double seconds) {
    note("wait");
    co_await waitSeconds(seconds);
    note("waited");
    co_await nextFrame();
    note("next");
  }
  // The name is taken by value because a coroutine copies its parameters into its own frame. A
  // reference to the caller's temporary string would dangle at the first resume. The loop has no
  // exit, so the routine ends only when it is stopped or its component goes.
  Routine everyFrame(std::string name) {
    for (;;) {
      co_await nextFrame();
      note(name);
    }
  }
  // The wait comes first so that the exception is thrown when the routine is resumed during a
  // frame, not inside the startRoutine call.
  Routine failAfterAFrame() {
    co_await nextFrame();
    throw std::runtime_error("no spawn points");
  }

  void Beep() { note("beep"); }
  void Boop() { note("boop"); }
  void Blip() { note("blip"); }
  void Stop() {
    note("stop");
    cancelInvoke("Boop");
  }

  // invoke, invokeRepeating and cancelInvoke find a method by the string given here, not by its
  // C++ name. A string missing from this list counts as an unknown command.
  static void reflect(TypeBuilder<Caller>& t) {
    t.command("Beep", &Caller::Beep).command("Boop", &Caller::Boop).command("Stop", &Caller::Stop)
     .command("Blip", &Caller::Blip);
  }
};

class Script : public Component {
 public:
  std::function<void(Script&)> frame;
  void onFrame() override {
    // Calling an empty std::function throws, so a Script that was given no callback must skip the
    // call.
    if (frame) frame(*this);
  }
};

// Director first, so its onFrame runs before the others'.
void setUpHunt(TestWorld& w) {
  // The types are registered before start, because building Main looks up "Script" and "Caller" by
  // name.
  w.registry.add<Caller>("Caller");
  w.registry.add<Script>("Script");
  w.addScene("Main", R"({"objects": [
    {"name": "Director", "components": [{"type": "Script"}]},
    {"name": "Tiger", "components": [{"type": "Caller"}], "children": [{"name": "Head", "components": [{"type": "Caller"}]}]},
    {"name": "Other", "components": [{"type": "Caller"}]}]})");
  w.addScene("Next", R"({"objects": []})");
  ASSERT_TRUE(w.start());
}

// Frames of a quarter second: waits of whole seconds end on whole frames.
constexpr double kFrame = 0.25;

class CoreRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override { setUpHunt(t); }
  Caller& caller(std::string_view path) { return t.component<Caller>(path); }
  void frames(int n) { t.frames(n, kFrame); }

  TestWorld t;
};

// The wait starts at game time 0.25 and is due at 1.25, which is frame 5 at a quarter second each.
// nextFrame then adds one frame, giving "next 6". The remaining frames up to 9 add nothing, as the
// routine has returned.
TEST_F(CoreRoutinesTest, WaitsResumeInGameTimeAndOneFrameLater) {
  frames(1);  // game time 0.25
  caller("Tiger").startRoutine(caller("Tiger").waitThenNote(1));
  EXPECT_EQ(t.logLines, Lines{"wait 1"}) << "a routine runs at once up to its first wait";
  frames(8);
  EXPECT_EQ(t.logLines, (Lines{"wait 1", "waited 5", "next 6"}));
}

// With time stopped, frames are still counted but game time stays at 0. That gives one "wait 0"
// and 40 ticks, 41 lines in all. Once time runs again, half a second has passed at frame 42, where
// the wait and the beep both end.
TEST_F(CoreRoutinesTest, WithTimeStoppedOnlyFrameWaitsResume) {
  t.world->setTimeScale(0);
  caller("Tiger").startRoutine(caller("Tiger").waitThenNote(0.5));
  caller("Other").startRoutine(caller("Other").everyFrame("tick"));
  caller("Other").invoke("Beep", 0.5);
  frames(40);
  ASSERT_EQ(t.logLines.size(), 41u) << "the wait in seconds and the scheduled beep never end; ticks go on";
  EXPECT_EQ(t.logLines.front(), "wait 0");
  EXPECT_EQ(t.logLines.back(), "tick 40");

  t.world->setTimeScale(1);
  t.logLines.clear();
  frames(3);
  // Within frame 42 the routines resume first, in the order they were started, and the scheduled
  // beep follows them.
  EXPECT_EQ(t.logLines, (Lines{"tick 41", "waited 42", "tick 42", "beep 42", "next 43", "tick 43"}));
}

struct EndCase {
  const char* what;
  std::function<void(World&)> end;  // run in frame 2, before the routines resume
  Lines log;
};

// With everything started at time 0, the wait and Beep are due in frame 4, and Boop in frames 2,
// 3, 4 and on. An ordinary destroy or scene change in frame 2 still lets that frame finish, while
// destroyNow cuts it short after "tick 1". A destroy delayed by 0.5 falls due at time 1.0, so
// frame 4 still runs in full.
TEST(CoreRoutinesEndTest, RoutinesAndSchedulesEndWithTheirComponent) {
  const Lines tillFrame2{"tick 1", "tick 2", "boop 2"};
  const std::vector<EndCase> cases = {
      {"object destroyed", [](World& w) { w.destroy(*w.findByName("Tiger")); }, tillFrame2},
      {"object destroyed at once", [](World& w) { w.destroyNow(*w.findByName("Tiger")); }, {"tick 1"}},
      {"object destroyed after half a second",
       [](World& w) { w.destroy(*w.findByName("Tiger"), 0.5); },
       {"tick 1", "tick 2", "boop 2", "tick 3", "boop 3", "waited 4", "tick 4", "beep 4", "boop 4"}},
      {"component destroyed", [](World& w) { w.destroy(*w.findByName("Tiger")->getComponent<Caller>()); },
       tillFrame2},
      {"scene replaced", [](World& w) { w.loadScene("Next"); }, tillFrame2},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld t;
    setUpHunt(t);
    Caller& tiger = t.component<Caller>("Tiger");
    tiger.startRoutine(tiger.waitThenNote(1));
    tiger.startRoutine(tiger.everyFrame("tick"));
    tiger.invoke("Beep", 1);
    tiger.invokeRepeating("Boop", 0.5, 0.25);
    // The callback holds c by reference. The world that owns the callback is local to this round
    // of the loop, so it is gone before c moves on to the next case.
    t.component<Script>("Director").frame = [&c](Script& s) {
      if (s.world().time().frameCount == 2) c.end(s.world());
    };
    // Drops the "wait 0" that startRoutine logged at once, so the expected lists hold only what
    // ran during frames.
    t.logLines.clear();
    t.frames(12, kFrame);
    EXPECT_EQ(t.logLines, c.log) << "nothing of the tiger may run after its end";
  }
}

// A delay of 0 does not run Boop on the spot: its first run is in frame 1. Stop falls due at 0.5,
// in frame 2, after that frame's Boop because Boop was scheduled earlier. Frames 3 to 5 then log
// nothing.
TEST_F(CoreRoutinesTest, StopAllRoutinesAndCancelInvoke) {
  Caller& tiger = caller("Tiger");
  tiger.startRoutine(tiger.everyFrame("tick"));
  tiger.invokeRepeating("Boop", 0, 0.25);
  tiger.invoke("Stop", 0.5);  // cancels Boop from inside a scheduled command
  EXPECT_TRUE(tiger.isInvoking("Boop"));
  frames(2);
  tiger.stopAllRoutines();
  frames(3);
  EXPECT_EQ(t.logLines, (Lines{"tick 1", "boop 1", "tick 2", "boop 2", "stop 2"}));
  EXPECT_FALSE(tiger.isInvoking("Boop"));
  EXPECT_FALSE(tiger.isInvoking("Stop")) << "a one-shot is done once it ran";

  tiger.invoke("Beep", 0.25);
  tiger.invoke("Boop", 0.25);
  tiger.cancelInvoke();
  frames(2);
  EXPECT_EQ(t.logLines.size(), 5u) << "cancelInvoke() cancels every schedule of the component";
}

// Beep is due at 0.25 + 1 = 1.25, frame 5. Boop is first due at 0.75, frame 3, then every second
// frame: 5 and 7. Blip starts in the next frame, and its interval of 0.01 does not make it run 25
// times per frame.
TEST_F(CoreRoutinesTest, ScheduledCommandsRunOnGameTime) {
  frames(1);  // game time 0.25
  caller("Tiger").invoke("Beep", 1);
  caller("Other").invokeRepeating("Boop", 0.5, 0.5);
  caller("Tiger/Head").invokeRepeating("Blip", 0, 0.01);  // a tiny interval still runs once a frame
  frames(6);
  // Within a frame, in the order they were asked for.
  EXPECT_EQ(t.logLines, (Lines{"blip 2", "boop 3", "blip 3", "blip 4", "beep 5", "boop 5", "blip 5", "blip 6",
                               "boop 7", "blip 7"}));
}

// The misspelt name is asked for twice, once by invoke and once by invokeRepeating, yet gives one
// diagnostic and leaves no schedule behind. The valid schedules made before and after it keep
// their times.
TEST_F(CoreRoutinesTest, AnUnknownCommandNameDoesNothingAndDisturbsNothing) {
  Caller& tiger = caller("Tiger");
  tiger.invokeRepeating("Boop", 0, 0.25);
  tiger.invoke("Beeep", 0);
  tiger.invokeRepeating("Beeep", 0, 0.25);
  tiger.invoke("Beep", 0.25);
  EXPECT_FALSE(tiger.isInvoking("Beeep"));
  frames(3);
  EXPECT_EQ(t.logLines, (Lines{"boop 1", "beep 1", "boop 2", "boop 3"}));
  ASSERT_EQ(t.diagnostics.size(), 1u) << "said once for the type and name";
  EXPECT_NE(t.diagnostics[0].find("Caller: no command named Beeep"), std::string::npos) << t.diagnostics[0];
}

// The routine belongs to the child, but switching off the parent is enough to hold it. Frames 2 to
// 4 are not made up for later: the routine resumes once, in frame 5.
TEST_F(CoreRoutinesTest, RoutinesOfAnInactiveObjectWaitForItsReturn) {
  Caller& head = caller("Tiger/Head");
  head.startRoutine(head.everyFrame("tick"));
  head.invoke("Beep", 0.25);
  frames(1);
  t.object("Tiger").setActive(false);
  frames(3);
  t.object("Tiger").setActive(true);
  frames(1);
  EXPECT_EQ(t.logLines, (Lines{"tick 1", "beep 1", "tick 5"}));
}

// The exception is thrown in frame 1 and does not leave the frame loop, so the other object's
// routine still logs "tick 1" in that same frame. One diagnostic names the component, its object
// and the exception's text.
TEST_F(CoreRoutinesTest, AFailingRoutineIsReportedAndEnds) {
  caller("Tiger").startRoutine(caller("Tiger").failAfterAFrame());
  caller("Other").startRoutine(caller("Other").everyFrame("tick"));
  frames(3);
  EXPECT_EQ(t.logLines, (Lines{"tick 1", "tick 2", "tick 3"}));
  ASSERT_EQ(t.diagnostics.size(), 1u);
  EXPECT_NE(t.diagnostics[0].find("Caller on Tiger"), std::string::npos) << t.diagnostics[0];
  EXPECT_NE(t.diagnostics[0].find("no spawn points"), std::string::npos) << t.diagnostics[0];
}

}  // namespace
}  // namespace hunt
