// The screens around the menu as they ship: the gun showroom, the widget menu of the Settings scene,
// the splash's bullet holes and the loading screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/menu/gun_store_manager.h"
#include "game/menu/loading.h"
#include "game/menu/widget_menu.h"
#include "tests/game/shipped_scenes.h"

namespace game {
namespace {

using testing::ShippedBuild;

// GoogleTest builds a new fixture for each test, so b starts fresh every time. Tests that run a
// table of cases create further builds of their own, to keep one case's state out of the next.
class ShowroomTest : public ::testing::Test {
 protected:
  ShippedBuild b;
};

// ------------------------------------------------------------------------------------------------
// Gun store
// ------------------------------------------------------------------------------------------------

const char* const kRifles[] = {"M24", "M24_Semi", "Sniper", "awp", "futuristic"};
// Same order as kRifles: the entry at an index describes the rifle at that index. The direction
// strings below are read by position, so reordering one array without the other breaks them.
const char* const kDescriptions[] = {"M24Des", "M24_SemiDes", "SniperDes", "AwpDes", "FutusDes"};

// Each rifle's and description's tween direction: F forward, R reverse, - never asked.
std::string directions(ShippedBuild& b) {
  // Whatever is neither Forward nor Reverse becomes '-', which is how a tween reset to None shows
  // up.
  auto letter = [](hunt::TweenDirection d) {
    return d == hunt::TweenDirection::Forward ? 'F' : d == hunt::TweenDirection::Reverse ? 'R' : '-';
  };
  // Eleven characters: five rifles, a space, five descriptions. "RFR-- RFR--" means the second of
  // both comes in, the first and third go out, and the last two were left alone.
  std::string out;
  for (const char* r : kRifles) out += letter(b.on<hunt::TweenScale>(r).direction);
  out += ' ';
  for (const char* d : kDescriptions) out += letter(b.on<hunt::TweenPosition>(d).direction);
  return out;
}

TEST_F(ShowroomTest, TheSelectedRifleComesInAndItsNeighboursGoOut) {
  struct Case {
    int gunNo;
    const char* tweens;  // rifles 1-5, then descriptions 1-5
  };
  // The rifles form a ring, so rifle 5 has 4 and 1 as neighbours, giving "R--RF". Rifle 1 is the
  // exception that sends out rifles 3 and 4 as well as its neighbours 2 and 5. The numbers 0 and 6
  // lie just outside the range and must leave the tweens untouched.
  const Case cases[] = {
      {1, "FRRRR FRRRR"},  // with rifle 1, all four others go out
      {2, "RFR-- RFR--"},
      {3, "-RFR- -RFR-"},
      {4, "--RFR --RFR"},
      {5, "R--RF R--RF"},
      {0, "----- -----"},
      {6, "----- -----"},
  };
  for (const Case& c : cases) {
    ShippedBuild fresh;
    fresh.startOn("GunStore");
    fresh.on<GunStoreManager>("GunStoreManager").GunNo = 0;
    fresh.t.frames(1);  // the start sets rifle 1, so set the case after it
    // The first frame has already asked for rifle 1's tweens. Without this reset the untouched
    // ones would still read R, and the case for GunNo 0 would show "FRRRR FRRRR" instead of
    // dashes.
    for (const char* r : kRifles) fresh.on<hunt::TweenScale>(r).direction = hunt::TweenDirection::None;
    for (const char* d : kDescriptions) fresh.on<hunt::TweenPosition>(d).direction = hunt::TweenDirection::None;
    fresh.on<GunStoreManager>("GunStoreManager").GunNo = c.gunNo;
    fresh.t.frames(1);
    EXPECT_EQ(directions(fresh), c.tweens) << "GunNo " << c.gunNo;
  }
}

TEST_F(ShowroomTest, NextAndPrevCycleThroughTheFiveRifles) {
  struct Case {
    const char* button;
    int from, to;
  };
  // Covers both wraps, 5 to 1 and 1 to 5, plain steps each way, and Next from 0, which lands on 1.
  const Case cases[] = {{"Next", 1, 2}, {"Next", 5, 1}, {"Next", 0, 1}, {"Prev", 1, 5}, {"Prev", 3, 2}, {"Prev", 5, 4}};
  b.startOn("GunStore");
  b.t.frames(1);
  auto& store = b.on<GunStoreManager>("GunStoreManager");
  for (const Case& c : cases) {
    // No frame runs between this line and the check, so the result comes from the button's handler
    // alone.
    store.GunNo = c.from;
    ASSERT_TRUE(b.t.component<hunt::Button>(std::string("Canvas/") + c.button).click());
    EXPECT_EQ(store.GunNo, c.to) << c.button << " from " << c.from;
  }
}

TEST_F(ShowroomTest, PrevFromTheFirstRifleShowsTheFifthOverTheFrames) {
  b.startOn("GunStore");
  // A second is enough for the tweens to finish, so the scales below are end values: 1 for the
  // rifle in view, 0 for its neighbour.
  b.t.frames(60);
  EXPECT_FLOAT_EQ(b.named("M24").transform().localScale().x, 1) << "the first rifle grows into view";
  EXPECT_FLOAT_EQ(b.named("M24_Semi").transform().localScale().x, 0);
  ASSERT_TRUE(b.t.component<hunt::Button>("Canvas/Prev").click());
  b.t.frames(1);
  EXPECT_EQ(directions(b), "RRRRF RRRRF") << "the 5th forward, its neighbours 4 and 1 (and what rifle 1 asked) reverse";
  b.t.frames(60);
  EXPECT_FLOAT_EQ(b.named("futuristic").transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(b.named("M24").transform().localScale().x, 0);
  // The description moves instead of scaling, so its end is checked against the tween's own target
  // position.
  EXPECT_EQ(b.named("FutusDes").transform().localPosition(), b.on<hunt::TweenPosition>("FutusDes").to);
}

TEST_F(ShowroomTest, RiflesTurnSlowlyAndBackReturnsToTheMenu) {
  b.startOn("GunStore");
  b.t.frames(1);
  // Measured after the first frame, so the turn is compared with a running scene and not with the
  // pose stored in the scene.
  const float yaw = b.named("M24").transform().localEulerAngles().y;
  b.t.frames(60);
  EXPECT_NEAR(b.named("M24").transform().localEulerAngles().y - yaw, 20.5f, 0.01f) << "degrees in one second";
  // With the time scale at 0 another 60 frames must add nothing, so the same 20.5 degrees are
  // expected again. A turn driven by real time would show about 41.
  b.t.world->setTimeScale(0);
  b.t.frames(60);
  EXPECT_NEAR(b.named("M24").transform().localEulerAngles().y - yaw, 20.5f, 0.01f) << "game time: paused, still";
  b.t.world->setTimeScale(1);
  // Leaves the store on rifle 4, so that finding rifle 1 after the return proves a reset. Left at
  // 1, the last check would pass even if the number were carried over.
  b.on<GunStoreManager>("GunStoreManager").GunNo = 4;
  ASSERT_TRUE(b.t.component<hunt::Button>("Canvas/Back").click());
  b.t.frames(1);
  EXPECT_EQ(b.t.world->sceneName(), "menu");
  ASSERT_TRUE(b.t.world->loadSceneNow("GunStore"));
  b.t.frames(1);
  EXPECT_EQ(b.on<GunStoreManager>("GunStoreManager").GunNo, 1) << "every visit starts at rifle 1";
}

// ------------------------------------------------------------------------------------------------
// Widget menu (the Settings scene)
// ------------------------------------------------------------------------------------------------

struct Settings {
  ShippedBuild b;
  // The keys are stored before the scene starts because the widget menu reads and normalises them
  // on starting. One frame lets that happen, then the log is cleared so a test sees just the lines
  // its own commands write. The save count is not cleared: it still includes the start's saves.
  explicit Settings(std::vector<std::pair<const char*, const char*>> keys = {}) {
    for (auto [k, v] : keys) b.t.prefs.setString(k, v);
    b.startOn("Settings");
    b.t.frames(1);
    b.t.logLines.clear();
  }
  WidgetMenu& menu() { return b.on<WidgetMenu>("WidgetMenu"); }
  float alpha(const char* name) { return b.on<hunt::Widget>(name).alpha; }
  // The mute belongs to the audio source on the widget menu's own object, the one the music switch
  // controls.
  bool muted() { return b.on<hunt::AudioSource>("WidgetMenu").mute; }
  int saves() { return b.t.prefs.saveCount(); }
};

TEST_F(ShowroomTest, TheWidgetMenuNormalisesTheSwitchesWhenItStarts) {
  // "yes" is not a known value and becomes "True", while "False" is kept. The count is 2 although
  // a single value changed.
  Settings s({{"SoundOn", "yes"}, {"MusicOn", "False"}});
  EXPECT_EQ(s.b.t.prefs.getString("SoundOn"), "True");
  EXPECT_EQ(s.b.t.prefs.getString("MusicOn"), "False");
  EXPECT_EQ(s.saves(), 2);
}

TEST_F(ShowroomTest, SwitchButtonsFadeFirstAndWriteOnlyFromTheirState) {
  // An empty log marks a press that must do nothing but fade: the save count and the mute are then
  // expected to stay as they were. With a line in it, exactly one save is expected.
  struct Case {
    const char* button;
    const char* key;
    const char* before;
    const char* hidden;
    const char* shown;
    std::vector<std::string> log;
    const char* after;
  };
  // Buttons pressed in the wrong state still swap their fades but leave the switch alone. The last
  // row differs: Button-sound-off logs and saves even when SoundOn is already "True", so the value
  // stays the same and one save is still counted.
  const Case cases[] = {
      {"Button-music-on", "MusicOn", "True", "Button-music-on", "Button-music-off", {"Music is on"}, "False"},
      {"Button-music-on", "MusicOn", "False", "Button-music-on", "Button-music-off", {}, "False"},
      {"Button-music-off", "MusicOn", "False", "Button-music-off", "Button-music-on", {"Music off he"}, "True"},
      {"Button-music-off", "MusicOn", "True", "Button-music-off", "Button-music-on", {}, "True"},
      {"Button-sound-on", "SoundOn", "True", "Button-sound-on", "Button-sound-off", {"SoundOn"}, "False"},
      {"Button-sound-on", "SoundOn", "False", "Button-sound-on", "Button-sound-off", {}, "False"},
      {"Button-sound-off", "SoundOn", "False", "Button-sound-off", "Button-sound-on", {"SoundOff"}, "True"},
      {"Button-sound-off", "SoundOn", "True", "Button-sound-off", "Button-sound-on", {"SoundOff"}, "True"},
  };
  for (const Case& c : cases) {
    Settings s(std::vector<std::pair<const char*, const char*>>{{c.key, c.before}});
    const std::string what = std::string(c.button) + " with " + c.key + " = " + c.before;
    // Fade the pair the other way first, so the command's own fades show.
    s.b.on<hunt::Widget>(c.hidden).alpha = 1;
    s.b.on<hunt::Widget>(c.shown).alpha = 0;
    const bool mutedBefore = s.muted();
    // The start has saved already, so the press is judged by the difference and not by the total.
    const int savesBefore = s.saves();
    ASSERT_TRUE(s.b.click(c.button)) << what;
    EXPECT_FLOAT_EQ(s.alpha(c.hidden), 0) << what;
    EXPECT_FLOAT_EQ(s.alpha(c.shown), 1) << what;
    EXPECT_EQ(s.b.t.logLines, c.log) << what;
    EXPECT_EQ(s.b.t.prefs.getString(c.key), c.after) << what;
    EXPECT_EQ(s.saves() - savesBefore, c.log.empty() ? 0 : 1) << what;
    // The sound rows say nothing about the mute, so it is checked for the music switch alone. In
    // the first row MusicOn goes from "True" to "False", and the source must end up muted.
    if (std::string(c.key) == "MusicOn") {
      EXPECT_EQ(s.muted(), c.log.empty() ? mutedBefore : std::string(c.after) == "False") << what << ": mute";
    }
  }
}

TEST_F(ShowroomTest, MusicAndNoQuitMuteByTheStoredSwitch) {
  struct Case {
    const char* stored;
    bool mutedBefore, mutedAfter;
  };
  // "True" unmutes and "False" mutes, each from the opposite state so that the change is visible.
  // An unknown value must leave the mute alone, which takes both starting states to show: a
  // command that set a fixed value would fail one of them.
  const Case cases[] = {{"True", true, false}, {"False", false, true}, {"maybe", true, true}, {"maybe", false, false}};
  for (const char* command : {"music", "noQuit"}) {
    for (const Case& c : cases) {
      Settings s;
      // Stored after the start on purpose. The start normalises the switches, so an unknown value
      // put in earlier might be replaced before the command could see it.
      s.b.t.prefs.setString("MusicOn", c.stored);
      s.b.on<hunt::AudioSource>("WidgetMenu").mute = c.mutedBefore;
      s.b.run(s.menu(), command);
      EXPECT_EQ(s.muted(), c.mutedAfter) << command << " with MusicOn = " << c.stored;
    }
  }
}

TEST_F(ShowroomTest, PanelsSlideInAndOut) {
  Settings s;
  // A click sets the direction at once, so it can be read without running a frame. The scale
  // follows over the next frames, which is why the scale checks come after frames(30).
  auto dir = [&](const char* panel) { return s.b.on<hunt::TweenScale>(panel).direction; };
  using D = hunt::TweenDirection;
  ASSERT_TRUE(s.b.click("Button-help"));
  EXPECT_EQ(dir("Panel-quit"), D::Reverse);
  EXPECT_EQ(dir("Main-Menu"), D::Reverse);
  EXPECT_EQ(dir("Panel-Help"), D::Forward);
  s.b.t.frames(30);
  EXPECT_FLOAT_EQ(s.b.named("Panel-Help").transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(s.b.named("Main-Menu").transform().localScale().x, 0);
  ASSERT_TRUE(s.b.click("Button-back"));
  EXPECT_EQ(dir("Panel-Help"), D::Reverse);
  EXPECT_EQ(dir("Main-Menu"), D::Forward);
  ASSERT_TRUE(s.b.click("Button-quit")) << "the scene's own wiring brings the quit panel in";
  EXPECT_EQ(dir("Panel-quit"), D::Forward);
  ASSERT_TRUE(s.b.click("Button-no"));
  EXPECT_EQ(dir("Panel-quit"), D::Reverse);
  EXPECT_EQ(dir("Main-Menu"), D::Forward);
  EXPECT_FALSE(s.b.t.world->quitRequested());
  ASSERT_TRUE(s.b.click("Button-yes"));
  EXPECT_TRUE(s.b.t.world->quitRequested());
  // Holds the log of the whole test: help, back, the quit panel and "no" write nothing, and "yes"
  // writes this one line.
  EXPECT_EQ(s.b.t.logLines, std::vector<std::string>{"Quit"});
}

// Builds its own world because the order of two effects is at stake. The log callback has to look
// at the quit flag at the very moment the line is written; afterwards both orders would look the
// same.
TEST_F(ShowroomTest, QuitTheGameAsksToQuitBeforeItSaysSo) {
  hunt::Registry registry;
  hunt::registerEngineComponents(registry);
  registerGameComponents(registry);
  auto assets = std::make_shared<hunt::MemoryAssets>();
  assets->addScene("Settings", testing::shippedScene("Settings"));
  hunt::BuildSettings build;
  build.scenes.push_back({"Settings", "Settings.json"});
  build.origin = "quit test";
  // The callback captures lines and seen by reference, so both are declared before the world and
  // outlive it.
  std::vector<std::string> lines;
  // Stays null until the world is constructed, so a line logged during construction does not reach
  // into an unfinished object.
  hunt::WorldHost* seen = nullptr;
  hunt::WorldServices services;
  // Each line notes whether the quit was already asked for when it was written.
  services.log = [&](std::string_view line) {
    lines.push_back(std::string(line) + (seen && seen->quitRequested() ? " (quitting)" : ""));
  };
  services.diagnostics = [](std::string_view) {};
  hunt::WorldHost world(registry, assets, build, std::move(services));
  seen = &world;
  hunt::installEngineSystems(world);
  ASSERT_TRUE(world.loadSceneNow(0));
  world.step(1.0 / 60);
  world.findByNameIncludingInactive("WidgetMenu")->getComponent<WidgetMenu>()->QuitTheGame();
  // Had the line been written before the request, it would read "Quit" without the suffix.
  EXPECT_EQ(lines, std::vector<std::string>{"Quit (quitting)"});
}

TEST_F(ShowroomTest, TheWidgetMenuLeadsOnToTheMenuAndTheStore) {
  Settings s;
  ASSERT_TRUE(s.b.click("Button-more"));
  EXPECT_EQ(s.b.t.world->lastUrl(), s.b.t.build.storeBase + "/store/search?q=Tandrel+games&c=apps");
  ASSERT_TRUE(s.b.click("Button-play"));
  // The text must match what the component logs letter for letter, odd spelling included.
  EXPECT_EQ(s.b.t.logLines, std::vector<std::string>{"Aplicsation load nrxt"});
  // The button asks for the scene; the change is seen after the next frame. Index 1 is the menu's
  // place in the build's scene list, so moving scenes there affects this check.
  s.b.t.frames(1);
  EXPECT_EQ(s.b.t.world->sceneName(), "menu");
  EXPECT_EQ(s.b.t.world->sceneIndex(), 1);
}

// ------------------------------------------------------------------------------------------------
// Splash holes and the loading screen
// ------------------------------------------------------------------------------------------------

int holesShown(ShippedBuild& b) {
  int n = 0;
  // activeSelf gives true or false, which adds 1 or 0. The holes are named Hole1 to Hole6, hence
  // the count from 1.
  for (int i = 1; i <= 6; ++i) n += b.t.object("Canvas/BulletHoles/Hole" + std::to_string(i)).activeSelf();
  return n;
}

TEST_F(ShowroomTest, TheSplashShowsAHoleASecondAndNeverHidesOne) {
  // Several fixed seeds, because which hole comes next depends on chance. The count may stand
  // still when a pick falls on a hole already shown, so the test asks that it does not drop and
  // ends between 1 and 6, not that it reaches 6.
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    ShippedBuild fresh;
    fresh.t.build.scenes.clear();  // the splash alone: nothing moves it on
    fresh.t.addScene("Splash", testing::shippedScene("Splash"));
    ASSERT_TRUE(fresh.t.start(seed));
    fresh.t.frames(1);
    EXPECT_EQ(holesShown(fresh), 1) << "the first hole shows in the splash's first frame (seed " << seed << ")";
    int shown = 1;
    // With the frame already run this makes 361 frames in total, the first on which the sixth
    // second has passed since the splash's first frame.
    for (int frame = 1; frame < 6 * 60 + 1; ++frame) {
      fresh.t.frames(1);
      const int now = holesShown(fresh);
      EXPECT_GE(now, shown) << "a hole went away at frame " << frame;
      shown = now;
      // By now 300 frames have run, just short of five seconds after the first one, and nothing
      // may have been logged.
      if (frame == 5 * 60 - 1) {
        EXPECT_TRUE(fresh.t.logLines.empty());
      }
    }
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, 6);
    int laughs = 0;
    for (const std::string& line : fresh.t.logLines) laughs += line == "hehehehehehehe";
    EXPECT_EQ(laughs, 1) << "once, a second after the sixth hole (seed " << seed << ")";
  }
}

TEST_F(ShowroomTest, TheLineComesOneSecondAfterTheSixthHoleAndOnlyIfTheSplashLastsThatLong) {
  ShippedBuild whole;
  whole.t.build.scenes.clear();
  whole.t.addScene("Splash", testing::shippedScene("Splash"));  // alone: its ad hook has nowhere to go
  ASSERT_TRUE(whole.t.start());
  // The first frame counts as the start, so 360 frames are one short of six full seconds and the
  // 361st brings the line. The front() in the message is evaluated only if the check fails, when
  // the log does hold a line.
  whole.t.frames(6 * 60);
  EXPECT_TRUE(whole.t.logLines.empty()) << "before six seconds: " << whole.t.logLines.front();
  whole.t.frames(1);
  EXPECT_EQ(whole.t.logLines, std::vector<std::string>{"hehehehehehehe"});

  ShippedBuild cut;
  cut.t.build.scenes.clear();
  cut.t.addScene("Splash", testing::shippedScene("Splash"));
  cut.t.addScene("menu", R"({"objects": []})");
  ASSERT_TRUE(cut.t.start());
  // 330 frames are five and a half seconds, about half a second before the line is due. The 120
  // frames after the change carry the clock well past that moment, so a timer that survived its
  // scene would speak.
  cut.t.frames(5 * 60 + 30);
  ASSERT_TRUE(cut.t.world->loadSceneNow("menu"));  // replaced before six seconds
  cut.t.frames(120);
  for (const std::string& line : cut.t.logLines) EXPECT_NE(line, "hehehehehehehe") << "the replaced splash spoke";
}

TEST_F(ShowroomTest, TheLoadingScreenLoadsTheMenuAfterTwoSecondsOfGameTime) {
  b.startOn("LoadingScreen");
  // 119 frames stay just under two seconds and 121 go just beyond, so the test does not hang on
  // the exact frame of the change.
  b.t.frames(119);
  EXPECT_EQ(b.t.world->sceneName(), "LoadingScreen");
  b.t.frames(2);
  EXPECT_EQ(b.t.world->sceneName(), "menu");

  ShippedBuild paused;
  paused.startOn("LoadingScreen");
  paused.t.world->setTimeScale(0);
  // Ten seconds' worth of frames, five times the normal wait, so a timer running on real time
  // would have moved on.
  paused.t.frames(600);
  EXPECT_EQ(paused.t.world->sceneName(), "LoadingScreen") << "with the time scale at 0 it never moves on";
}

}  // namespace
}  // namespace game
