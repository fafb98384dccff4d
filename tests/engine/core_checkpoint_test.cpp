// A checkpoint at a scene load: taken in one world, restored in a fresh one before its first scene,
// the two worlds then run alike (digests, the random generator, what a kept object keeps beyond its
// fields, held input). A load where something cannot be rebuilt exactly gives no checkpoint.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

struct Run {
  int loads = 0;
};

// Kept alive across loads; `hidden` is what it keeps beyond its fields, drawn from the world's random
// numbers every frame, so a restore that lost the generator's place or the hidden value shows.
class Keeper : public Component {
 public:
  int frames = 0;
  bool routine = false;  // starts a long routine, which no checkpoint can carry
  static void reflect(TypeBuilder<Keeper>& t) {
    t.field("frames", &Keeper::frames).field("routine", &Keeper::routine).staticField("loads", &Run::loads);
  }
  void onCreate() override { world().keepAlive(object()); }
  void onStart() override {
    if (routine) startRoutine(longWait());
  }
  void onFrame() override {
    ++frames;
    hidden += world().random().range(0, 1000);
    if (world().input().getButton("Fire1")) hidden += 7;
  }
  std::optional<std::string> checkpointState() const override { return std::to_string(hidden); }
  bool restoreCheckpointState(std::string_view state) override {
    hidden = std::stoi(std::string(state));
    return true;
  }
  long hidden = 0;

 private:
  Routine longWait() { co_await waitSeconds(100); }
};

// A component that keeps nothing for a checkpoint.
class Plain : public Component {
 public:
  int value = 0;
  bool keep = false;
  static void reflect(TypeBuilder<Plain>& t) { t.field("value", &Plain::value).field("keep", &Plain::keep); }
  void onCreate() override {
    value = world().random().range(0, 1000);
    ++world().runState().get<Run>().loads;
    if (keep) world().keepAlive(object());
  }
};

constexpr const char* kFirst = R"({"objects": [{"name": "Keep", "components": [{"type": "Keeper"}]},
                                              {"name": "Scenery", "components": [{"type": "Plain"}]}]})";

class CheckpointWorld : public TestWorld {
 public:
  explicit CheckpointWorld(std::string first = kFirst) {
    registry.add<Keeper>("Keeper");
    registry.add<Plain>("Plain");
    addScene("First", std::move(first));
    addScene("Second", R"({"objects": [{"name": "Level", "components": [{"type": "Plain"}]}]})");
  }
  // Runs frames, asks for Second, and runs the frame that loads it; the checkpoint taken there, or
  // nothing with the reason.
  std::optional<std::string> loadSecond(std::string& whyNot) {
    std::optional<std::string> taken;
    world->setSceneLoadObserver([&](World&, int scene) { taken = world->captureCheckpoint(scene, whyNot); });
    frames(5);
    world->loadScene("Second");
    frames(1);
    world->setSceneLoadObserver(nullptr);
    return taken;
  }
};

TEST(Checkpoint, ARestoredWorldRunsOnAsTheRecordedOne) {
  CheckpointWorld recorded;
  recorded.startOrThrow("the recorded world", 3);
  recorded.world->input().driver().press("Fire1");  // held across the load
  recorded.world->input().driver().setAxis("Horizontal", 0.5f);
  std::string why;
  std::optional<std::string> checkpoint = recorded.loadSecond(why);
  ASSERT_TRUE(checkpoint) << why;
  const std::string atLoad = formatDigest(stateDigest(*recorded.world));

  // Another seed and no scene of its own: the checkpoint gives the world its state, then Second
  // loads as the recorded world loaded it.
  CheckpointWorld restored;
  restored.firstScene = 1;
  std::string error;
  bool restoredOk = false;
  restored.beforeFirstScene = [&](WorldHost& world) { restoredOk = world.restoreCheckpoint(*checkpoint, error); };
  ASSERT_TRUE(restored.start(99));
  ASSERT_TRUE(restoredOk) << error;
  EXPECT_EQ(formatDigest(stateDigest(*restored.world)), atLoad);
  EXPECT_EQ(restored.component<Plain>("Level").value, recorded.component<Plain>("Level").value)
      << "the new scene's objects drew from the generator where the recorded ones did";
  EXPECT_TRUE(restored.diagnostics.empty()) << restored.diagnostics.front();

  EXPECT_EQ(restored.world->registry().findStatic("Keeper", "loads")->text(restored.world->runState()), "2")
      << "the run's statics came across: the restore's scene made one more";

  restored.frames(1);
  EXPECT_TRUE(restored.world->input().getButton("Fire1"));
  EXPECT_FALSE(restored.world->input().getButtonDown("Fire1")) << "held across the load, not pressed anew";
  EXPECT_EQ(restored.world->input().getAxis("Horizontal"), 0.5f);
  recorded.frames(10);
  restored.frames(9);
  EXPECT_EQ(formatDigest(stateDigest(*restored.world)), formatDigest(stateDigest(*recorded.world)));
  EXPECT_EQ(restored.component<Keeper>("Keep").hidden, recorded.component<Keeper>("Keep").hidden)
      << "the kept object's own state, the generator's place and the held trigger";
}

// What cannot be rebuilt exactly: the load gives no checkpoint and says why.
TEST(Checkpoint, ALoadWhereSomethingCannotBeRebuiltIsNone) {
  struct Case {
    const char* what;
    std::string first;                              // the first scene
    std::function<void(WorldHost&)> before;         // before it loads
    const char* says;
  } cases[] = {
      {"a kept routine still waiting",
       R"({"objects": [{"name": "Keep", "components": [{"type": "Keeper", "fields": {"routine": true}}]}]})", nullptr,
       "Keeper on Keep has a routine or an operation still to run"},
      {"a kept object made by no scene", kFirst, [](WorldHost& world) { world.keepAlive(world.createObject("Made")); },
       "Made was not made by a scene load"},
      {"a kept component that keeps no state",
       R"({"objects": [{"name": "Scenery", "components": [{"type": "Plain", "fields": {"keep": true}}]}]})", nullptr,
       "Plain on Scenery cannot be rebuilt"},
      {"a video on screen", kFirst,
       [](WorldHost& world) {
         world.system<AdNetworks>()->video.holdShowing = true;
         world.system<AdNetworks>()->showVideo(std::nullopt, {});
       },
       "an ad is on screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckpointWorld t(c.first);
    t.beforeFirstScene = c.before;
    t.startOrThrow(c.what);
    std::string why;
    EXPECT_FALSE(t.loadSecond(why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace hunt
