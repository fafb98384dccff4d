// The run state a world owns: entries by type, made on first use, one set per world; the registry's
// static fields and world set-ups reach it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

// Plain structs serve as run state entries. The type itself is the key, and the member
// initialisers are the values a new entry starts with.
struct Progress {
  int LevelNo = 0;
  bool done = false;
};
struct Flags {
  std::string note = "fresh";
};

class Keeper : public Component {
 public:
  static void reflect(TypeBuilder<Keeper>& t) {
    // The member pointers lead into Progress, so Keeper's static fields are stored in a world's
    // run state and no Keeper object is needed to reach them.
    t.staticField("LevelNo", &Progress::LevelNo).staticField("done", &Progress::done);
  }
};

TEST(RunState, EntriesAreMadeOnFirstUseAndKeptByType) {
  RunState run;
  // This must come before the first get, which makes the entry.
  EXPECT_EQ(run.find<Progress>(), nullptr) << "looking must not make an entry";
  EXPECT_FALSE(run.has<Progress>());
  Progress& progress = run.get<Progress>();
  EXPECT_EQ(progress.LevelNo, 0) << "a new entry holds its default";
  progress.LevelNo = 9;
  run.get<Flags>().note = "seen";
  // Compared after a Flags entry was added, so this also shows that a new entry does not move the
  // older ones.
  EXPECT_EQ(&run.get<Progress>(), &progress) << "the same entry each time";
  EXPECT_EQ(run.get<Progress>().LevelNo, 9);
  EXPECT_EQ(run.find<Flags>()->note, "seen");
}

TEST(RunState, StaticFieldsAreBoundToTheirWorld) {
  TestWorld a, b;
  for (TestWorld* t : {&a, &b}) {
    t->registry.add<Keeper>("Keeper");
    ASSERT_TRUE(t->start());
  }
  // The field info holds no value of its own: the run state passed to assign or text decides which
  // world is touched. The double 9.0 fits the int field and reads back as "9".
  const StaticFieldInfo* level = a.registry.findStatic("Keeper", "LevelNo");
  ASSERT_NE(level, nullptr);
  std::string error;
  ASSERT_TRUE(level->assign(a.world->runState(), DataValue{9.0}, error)) << error;
  EXPECT_EQ(level->text(a.world->runState()), "9");
  EXPECT_EQ(a.world->runState().get<Progress>().LevelNo, 9);
  EXPECT_EQ(b.registry.findStatic("Keeper", "LevelNo")->text(b.world->runState()), "0")
      << "setting a static in one world changed it in another";
  EXPECT_FALSE(level->assign(a.world->runState(), DataValue{std::string("nine")}, error));
  EXPECT_EQ(a.world->runState().get<Progress>().LevelNo, 9) << "a refused value changed the field";
}

TEST(RunState, EveryWorldMadeWithARegistryGetsItsSetUp) {
  TestWorld t;
  int setUps = 0;
  t.registry.addWorldSetup([&setUps](World& world) {
    ++setUps;
    world.runState().get<Flags>().note = "set up";
  });
  ASSERT_TRUE(t.start());
  EXPECT_EQ(setUps, 1);
  EXPECT_EQ(t.world->runState().get<Flags>().note, "set up");
  // The second start replaces t.world, so the note checked afterwards comes from a new run state
  // that the same set-up filled again.
  ASSERT_TRUE(t.start());  // a second world from the same registry
  EXPECT_EQ(setUps, 2);
  EXPECT_EQ(t.world->runState().get<Flags>().note, "set up");
}

}  // namespace
}  // namespace hunt
