// The one-shot log a sound output reads after every frame: it keeps what a click said even when the
// click's own object is gone at the end of the frame, and headless worlds never keep it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "tests/support/click_and_leave.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;

using hunt::testing::ClickAndLeave;

// Runs a world frame by frame and reads its one-shot log through after(id), which returns the
// entries newer than that id, so a reader passes the last id it saw and hears nothing twice. The
// log has to be installed on a started world before the sounds are played. A world without it
// still fills each source's own oneShots() list.
void addMenuAndHunt(TestWorld& t) {
  t.registry.add<ClickAndLeave>("ClickAndLeave");
  t.addScene("Menu", R"({"objects": [{"name": "Launcher", "components": [
      {"type": "AudioSource", "fields": {"volume": 0.8, "pitch": 1.1, "playOnAwake": false}},
      {"type": "ClickAndLeave"}]}]})");
  t.addScene("Hunt", R"({"objects": [{"name": "Ground"}]})");
}

TEST(OneShotStartsTest, AClickWhoseSceneIsLeftInTheSameFrameIsStillThereToPlay) {
  TestWorld t;
  addMenuAndHunt(t);
  ASSERT_TRUE(t.start());
  OneShotStarts& starts = OneShotStarts::install(*t.world);
  EXPECT_EQ(&OneShotStarts::install(*t.world), &starts) << "installing twice made a second log";
  // The click lands in frame 2, and by the end of that frame the world is already in Hunt.
  t.frames(2);
  ASSERT_EQ(t.world->sceneName(), "Hunt");
  std::vector<OneShotStart> seen = starts.after(0);
  ASSERT_EQ(seen.size(), 1u) << "the click of a button that leaves the scene would never be heard";
  const OneShotStart& click = seen[0];
  EXPECT_EQ(click.clip.name, "Click");
  EXPECT_EQ(click.frame, 2);
  EXPECT_FALSE(click.source.get()) << "the launcher went with the menu scene";
  // The scale of 0.5 belongs to the click, while 0.8 and 1.1 are the launcher's own fields. The
  // entry must hold copies of them, since the source can no longer be asked.
  EXPECT_FLOAT_EQ(click.volumeScale, 0.5f);
  EXPECT_FLOAT_EQ(click.volume, 0.8f);
  EXPECT_FLOAT_EQ(click.pitch, 1.1f);
  EXPECT_TRUE(click.audible);
  EXPECT_TRUE(starts.after(click.id).empty()) << "a reader that saw the click would hear it twice";
}

TEST(OneShotStartsTest, HeadlessWorldsRecordNothingAndKeepTheirOwnList) {
  TestWorld t;
  addMenuAndHunt(t);
  ASSERT_TRUE(t.start());
  AudioSource& source = t.component<AudioSource>("Launcher");
  t.frames(1);
  source.playOneShot({"Click", 0.2f});
  EXPECT_EQ(t.world->system<OneShotStarts>(), nullptr);
  EXPECT_EQ(source.oneShots().size(), 1u);
}

TEST(OneShotStartsTest, KeepsOnlyTheLastTwoFramesAndMarksSilentSources) {
  TestWorld t;
  t.addScene("Main", R"({"objects": [{"name": "Gun", "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false}}]}]})");
  ASSERT_TRUE(t.start());
  OneShotStarts& starts = OneShotStarts::install(*t.world);
  AudioSource& gun = t.component<AudioSource>("Gun");
  for (int frame = 1; frame <= 4; ++frame) {
    t.frames(1);
    // Mute is switched on just before the fourth shot. Shell3 was logged unmuted and stays
    // audible, so the flag describes the moment of playing, not the source's present state.
    gun.mute = frame == 4;
    gun.playOneShot({"Shell" + std::to_string(frame), 0.3f});
  }
  std::vector<OneShotStart> kept = starts.after(0);
  ASSERT_EQ(kept.size(), 2u) << "the log grows without bound";
  EXPECT_EQ(kept[0].clip.name, "Shell3");
  EXPECT_TRUE(kept[0].audible);
  EXPECT_EQ(kept[1].clip.name, "Shell4");
  EXPECT_FALSE(kept[1].audible) << "a muted source's one-shot was marked audible";
  // Ids run from 1 and are not renumbered when Shell1 and Shell2 are dropped, so a reader's
  // remembered id stays valid.
  EXPECT_EQ(kept[1].id, 4u);
}

}  // namespace
}  // namespace hunt
