// The hunt controller as the player meets it: the level's clock and start point, the panels of each
// state, the music switch, the unlock on completion, and the pause and navigation buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/ads/ad_controller.h"
#include "game/game.h"
#include "game/hunt/master_child.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Vec3;
using hunt::testing::TestWorld;

// The default frame length. Clock checks count in it: three frames of play take 3 / 60 = 0.05 s
// off.
constexpr double kFrame = 1.0 / 60.0;

// A small hunt scene: the controller with its music, the HUD panels, the objects it looks up by name,
// the player, one start object per region and a few animals. Panels start in the state opposite to
// the one a play frame gives them, so a frame that forgets one shows.
struct HuntScene {
  int animals = 2;
  // The clock value written into the scene. A level from 1 to 24 replaces it during set-up, so 42
  // on the clock means that set-up has not run or that the level has no time limit of its own.
  float sceneTime = 42;
  std::set<std::string> omit;  // objects left out of the scene (and the references to them)
  bool music = true;
  bool ads = true;
  // Level 9 is the third level of the second region, Desert: it has 120 s on the clock and unlocks
  // "level10".
  int level = 9;  // GameMaster.LevelNo when the hunt starts

  bool has(const std::string& name) const { return !omit.contains(name); }

  // Objects are collected as separate texts and joined at the end, so leaving one out cannot leave
  // a stray comma behind.
  std::string json() const {
    std::vector<std::string> objects;
    if (ads)
      objects.push_back(R"({"name": "Ads", "components": [{"type": "ADController", "fields": {
          "appId": "app-1", "AdMobIDInit": "unit-1", "videoAdID": "game-1", "interstitialAdTest": "Ads/Fallback"}}],
        "children": [{"name": "Fallback", "components": [{"type": "InterstitialAdScene",
          "fields": {"facebookAdKey": "fb-1"}}]}]})");

    // This field is always present and comes first, which lets each reference added below start
    // with a comma.
    std::string fields = "\"Levelstime\": " + std::to_string(sceneTime);
    // `omit` goes by the object's name, which can differ from the field's name and from the path.
    // An omitted object loses its reference too, so the field stays unset instead of holding a
    // path that leads nowhere.
    auto ref = [&](const char* field, const std::string& object, const std::string& path) {
      if (has(object)) fields += std::string(", \"") + field + "\": \"" + path + "\"";
    };
    ref("pauseButton", "PauseButton", "HUD/PauseButton");
    ref("Gameoverpanel", "Gameover", "HUD/Gameover");
    ref("NextLevel", "NextLevelPanel", "HUD/NextLevelPanel");
    ref("Pause", "Pause", "HUD/Pause");
    ref("JunglePos", "JunglePos", "Starts/JunglePos");
    ref("DesertPos", "DesertPos", "Starts/DesertPos");
    ref("MountainPos", "MountainPos", "Starts/MountainPos");
    ref("SnowPos", "SnowPos", "Starts/SnowPos");
    ref("timeLabel", "Time", "HUD/Time");
    ref("StagesLabel", "Stages", "HUD/Stages");
    std::string components = R"({"type": "MasterChild", "fields": {)" + fields + "}}";
    if (music) components += R"(, {"type": "AudioSource", "fields": {"clip": {"name": "HuntMusic", "length": 96}}})";
    objects.push_back(R"({"name": "GameController", "components": [)" + components + "]}");

    std::vector<std::string> hud;
    auto panel = [&](const std::string& name, bool active) {
      if (has(name)) hud.push_back(R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + "}");
    };
    panel("PauseButton", false);
    panel("Gameover", false);
    panel("NextLevelPanel", true);
    panel("Pause", false);
    panel("Escape", false);
    for (const char* label : {"Time", "Stages"})
      if (has(label)) hud.push_back(std::string(R"({"name": ")") + label + R"(", "components": [{"type": "Label"}]})");
    objects.push_back(R"({"name": "HUD", "children": [)" + join(hud) + "]}");

    // These start hidden while play is expected to show them, so the play checks pass only if the
    // controller switches them on.
    for (const char* name : {"PlayMode", "Qz-FPP", "TolvMapSystem"})
      if (has(name)) objects.push_back(std::string(R"({"name": ")") + name + R"(", "active": false})");
    if (has("Player"))
      objects.push_back(R"({"name": "Player", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 30, 0]})");

    std::vector<std::string> starts;
    const char* names[] = {"JunglePos", "DesertPos", "MountainPos", "SnowPos"};
    // Each start point has its own x, 100 for Jungle up to 400 for Snow, so the player's position
    // tells which one was used. Their rotation of 90 differs from the player's 30, so a copied
    // rotation would show as well.
    for (int r = 0; r < 4; ++r)
      if (has(names[r]))
        starts.push_back(std::string(R"({"name": ")") + names[r] + R"(", "position": [)" + std::to_string(100 * (r + 1)) +
                         R"(, 5, -7], "rotation": [0, 90, 0]})");
    objects.push_back(R"({"name": "Starts", "children": [)" + join(starts) + "]}");

    for (int i = 1; i <= animals; ++i)
      objects.push_back(R"({"name": "Animal)" + std::to_string(i) + R"(", "tag": "Enemy"})");
    return R"({"objects": [)" + join(objects) + "]}";
  }

  static std::string join(const std::vector<std::string>& parts) {
    std::string out;
    // The separator goes in front of each part but the first; an empty list gives an empty string,
    // which is still valid inside the brackets.
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
  }
};

HuntScene atLevel(int level) {
  HuntScene scene;
  scene.level = level;
  return scene;
}

// The build the hunt commands expect: 0 the start scene, 1 the menu, 2 the hunt.
struct HuntRun {
  TestWorld t;

  explicit HuntRun(const HuntScene& scene = {}, std::optional<std::string> musicOn = std::nullopt) {
    registerGameComponents(t.registry);
    t.build.storeBase = "https://store.example";
    t.addScene("Splash", R"({"objects": []})");
    t.addScene("menu", R"({"objects": []})");
    t.addScene("PlayGame", scene.json());
    // Without a value the key is not written at all, which the controller must treat differently
    // from a stored "True" or "False".
    if (musicOn) t.prefs.setString("MusicOn", *musicOn);
    t.startOrThrow("the hunt test build does not start");
    // The level number lives in the world's statics, so a world must be running before it can be
    // set, and it must be set before the hunt's first frame, whose set-up reads it.
    GameMaster::statics(*t.world).LevelNo = scene.level;
    // The load happens at once, but the hunt's set-up waits for the first frame. Tests use that
    // gap to change the mute state or the ads before the controller sees them.
    if (!t.world->loadSceneNow("PlayGame"))
      throw std::runtime_error("the hunt test scene does not load: " + t.world->lastLoadError().value_or("?"));
  }

  hunt::WorldHost& world() { return *t.world; }
  // Looked up anew at each call, so after a reload it gives the new scene's controller. A
  // reference kept from before the reload must not be used.
  MasterChild& hunt() { return t.component<MasterChild>("GameController"); }
  hunt::AudioSource& music() { return t.component<hunt::AudioSource>("GameController"); }
  bool shown(std::string_view path) { return t.object(path).activeInHierarchy(); }
  void frames(int n, double frameTime = kFrame) { t.frames(n, frameTime); }
  // Reads a field by name through the type's field table and returns it as text, which is how the
  // tests look at `togle`. The name must be one the type has, since the lookup result is used
  // unchecked.
  std::string field(const char* name) { return hunt().type()->field(name)->text(hunt()); }
  void killAllAnimals() {
    // Animals are destroyed immediately and not at the end of a frame, so the very next frame
    // already finds none.
    for (hunt::SceneObject* animal : world().findAllWithTag("Enemy")) world().destroyNow(*animal);
  }
  int logged(const std::string& line) const { return static_cast<int>(std::count(t.logLines.begin(), t.logLines.end(), line)); }
  // Counts the diagnostics that contain the text anywhere, unlike logged(), which wants the whole
  // line to match.
  int diagnosticsNaming(const std::string& text) const {
    return static_cast<int>(std::count_if(t.diagnostics.begin(), t.diagnostics.end(),
                                          [&](const std::string& d) { return d.find(text) != std::string::npos; }));
  }
};

class HuntControllerTest : public ::testing::Test {};

// ------------------------------------------------------------------------------------------------
// Level set-up
// ------------------------------------------------------------------------------------------------

TEST_F(HuntControllerTest, EveryLevelGetsItsTimeLimitAndItsRegionsStartPoint) {
  // Rows: level within the region; columns: Jungle, Desert, Mountain, Snow.
  const float limits[6][4] = {{80, 80, 70, 80},     {100, 100, 90, 100},  {110, 120, 110, 120},
                              {130, 140, 130, 140}, {150, 160, 150, 160}, {160, 170, 160, 170}};
  const char* regions[] = {"Jungle", "Desert", "Mountain", "Snow"};
  for (int level = 1; level <= 24; ++level) {
    // Levels count from 1, six to a region. Level 8 gives region 7 / 6 = 1, Desert, and row 7 % 6
    // = 1, so 100 s; level 24 gives region 3 and row 5, so 170 s.
    int region = (level - 1) / 6;
    HuntRun run(atLevel(level));
    run.frames(1, 0.0);  // the set-up, and a frame that takes no time off the clock
    EXPECT_EQ(run.hunt().Levelstime, limits[(level - 1) % 6][region])
        << "level " << level << " starts with " << run.hunt().Levelstime << " s on the clock";
    Vec3 start{100.0f * (region + 1), 5, -7};
    EXPECT_EQ(run.t.object("Player").transform().position(), start)
        << "level " << level << " does not start the player at " << regions[region] << "Pos";
    EXPECT_TRUE(hunt::nearlyEqual(run.t.object("Player").transform().rotation(), hunt::Quat::euler(0, 30, 0)))
        << "level " << level << " turned the player; only the position is copied";
  }
}

TEST_F(HuntControllerTest, ALevelOutsideTheCatalogueKeepsTheSceneClockAndEndsAtOnce) {
  // The two numbers just outside the catalogue of 1 to 24.
  for (int level : {0, 25}) {
    HuntScene scene;
    scene.level = level;
    // With no animals the level is complete as soon as it is checked. The first frame still takes
    // its time off the clock, hence 42 less one frame below.
    scene.animals = 0;
    HuntRun run(scene);
    run.frames(1);
    EXPECT_FLOAT_EQ(run.hunt().Levelstime, 42.0f - static_cast<float>(kFrame))
        << "level " << level << " replaced the scene's time";
    EXPECT_EQ(run.t.object("Player").transform().position(), (Vec3{1, 2, 3})) << "level " << level << " moved the player";
    EXPECT_TRUE(run.hunt().isCompleted) << "level " << level << " with nothing to hunt is not over after the first frame";
    EXPECT_FALSE(run.hunt().isGameOver);
    run.frames(2);
    EXPECT_TRUE(run.shown("HUD/NextLevelPanel"));
    // Neither number may produce an unlock: simply adding one would have written "level1" or
    // "level26".
    EXPECT_TRUE(run.t.prefs.values().empty()) << "level " << level << " unlocked something";
  }
}

// ------------------------------------------------------------------------------------------------
// States: what the player sees in each
// ------------------------------------------------------------------------------------------------

enum class State { Play, PausedByPauSe, PausedByPPause, Escaped, PausedAndEscaped, GameOver, Completed };

const char* nameOf(State s) {
  switch (s) {
    case State::Play: return "play";
    case State::PausedByPauSe: return "paused (PauSe)";
    case State::PausedByPPause: return "paused (PPause)";
    case State::Escaped: return "escaped";
    case State::PausedAndEscaped: return "paused and escaped";
    case State::GameOver: return "game over";
    case State::Completed: return "completed";
  }
  // The switch names each state and has no default, so a compiler that checks enum switches can
  // point out a new state left without a name. This return is reached only by a value outside the
  // enum.
  return "?";
}

// After the first frame (set-up and one play frame), brings the hunt into `state` and lets it show.
void enter(HuntRun& run, State state) {
  // Set-up must be over before the state is forced, since it writes the level's time limit and
  // would overwrite a Levelstime put in earlier.
  run.frames(1);
  MasterChild& hunt = run.hunt();
  switch (state) {
    case State::Play: break;
    case State::PausedByPauSe: hunt.PauSe(); break;
    case State::PausedByPPause: hunt.PPause(); break;
    // The key is held and not tapped, because Escape counts only if it is down at a physics step,
    // and a tap may fall between two.
    case State::Escaped: run.world().input().driver().press("Escape"); break;
    case State::PausedAndEscaped:
      hunt.PauSe();
      run.world().input().driver().press("Escape");
      break;
    // Less than one frame of 1/60 s, so the next play frame takes the clock below zero. Setting it
    // to 0 outright would not do on its own, since exactly zero decides nothing.
    case State::GameOver: hunt.Levelstime = 0.001f; break;
    case State::Completed: run.killAllAnimals(); break;
  }
  run.frames(2);  // the flag is found or set in the first, shown from the second at the latest
}

TEST_F(HuntControllerTest, EachStateShowsItsPanelsAndHidesTheRest) {
  const std::vector<std::string> paths = {"HUD/PauseButton", "HUD/Gameover", "HUD/NextLevelPanel", "HUD/Pause",
                                          "HUD/Escape",      "PlayMode",     "Qz-FPP",             "TolvMapSystem",
                                          "Player"};
  struct Case {
    State state;
    std::vector<bool> shown;  // in the order of `paths`
  };
  // The two pauses differ: PauSe hides the pause button and leaves the pause panel down, while
  // PPause shows the panel and leaves the button. Pause and escape add up, so the row with both
  // has the escape panel up and the button gone.
  const std::vector<Case> cases = {
      //                        pause  over   next   pause  escape play   rig    map    player
      {State::Play,             {true,  false, false, false, false, true,  true,  true,  true}},
      {State::PausedByPauSe,    {false, false, false, false, false, false, false, false, false}},
      {State::PausedByPPause,   {true,  false, false, true,  false, false, false, false, false}},
      {State::Escaped,          {true,  false, false, false, true,  false, false, false, false}},
      {State::PausedAndEscaped, {false, false, false, false, true,  false, false, false, false}},
      {State::GameOver,         {false, true,  false, false, false, false, false, false, false}},
      {State::Completed,        {false, false, true,  false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    // A new run for each case, so panels and flags left by one state cannot pass for the work of
    // the next.
    HuntRun run;
    enter(run, c.state);
    for (size_t i = 0; i < paths.size(); ++i)
      EXPECT_EQ(run.shown(paths[i]), c.shown[i])
          << "in the " << nameOf(c.state) << " state " << paths[i] << (c.shown[i] ? " is hidden" : " is shown");
  }
}

TEST_F(HuntControllerTest, TheClockRunsOnlyInPlay) {
  for (State state : {State::Play, State::PausedByPauSe, State::PausedByPPause, State::Escaped, State::GameOver,
                      State::Completed}) {
    HuntRun run;
    enter(run, state);
    float before = run.hunt().Levelstime;
    run.frames(3);
    // In play the loss is compared with a tolerance for float rounding. In the other states the
    // clock must not be touched, so the value has to be exactly equal, also after game over, where
    // it is already negative.
    if (state == State::Play)
      EXPECT_NEAR(run.hunt().Levelstime, before - 3 * kFrame, 1e-4) << "the clock does not run in play";
    else
      EXPECT_EQ(run.hunt().Levelstime, before) << "the clock runs in the " << nameOf(state) << " state";
  }
}

TEST_F(HuntControllerTest, MusicFollowsTheSwitchInPlayAndFallsSilentOtherwise) {
  struct Case {
    State state;
    std::optional<std::string> musicOn;  // nullopt: the key was never written
    // Chosen so that a row shows either a change or that the mute was left alone; a missing key is
    // tried from both sides for that reason.
    bool mutedBefore;
    bool mutedAfter;
  };
  // In play "True" unmutes and "False" mutes, while a missing key or another spelling such as
  // "true" leaves the mute as it was. In the other states either "True" or "False" mutes the
  // music, and a missing key again changes nothing.
  const std::vector<Case> cases = {
      {State::Play, "True", true, false},          {State::Play, "False", false, true},
      {State::Play, std::nullopt, true, true},     {State::Play, std::nullopt, false, false},
      {State::Play, "true", true, true},           {State::PausedByPauSe, "True", false, true},
      {State::PausedByPauSe, "False", false, true}, {State::PausedByPauSe, std::nullopt, false, false},
      {State::Escaped, "True", false, true},       {State::Escaped, std::nullopt, false, false},
      {State::GameOver, "True", false, true},      {State::GameOver, std::nullopt, false, false},
      {State::Completed, "True", false, true},     {State::Completed, std::nullopt, false, false},
      {State::Completed, std::nullopt, true, true},
  };
  for (const Case& c : cases) {
    HuntRun run({}, c.musicOn);
    // Set after the load but before the first frame, so it is the state the controller finds when
    // it starts.
    run.music().mute = c.mutedBefore;
    enter(run, c.state);
    EXPECT_EQ(run.music().mute, c.mutedAfter)
        << "in the " << nameOf(c.state) << " state with MusicOn " << c.musicOn.value_or("missing") << " the music is "
        << (run.music().mute ? "muted" : "playing");
  }
}

TEST_F(HuntControllerTest, EscapeCountsOnlyWhenHeldAtAPhysicsStep) {
  HuntRun run;
  run.frames(1, 0.02);  // exactly one physics step, nothing left over
  run.world().input().driver().tap("Escape");
  // The first 0.01 s is half a physics step and runs none; the second completes the 0.02 s, by
  // which time the tap is over.
  run.frames(1, 0.01);  // down in this frame, which has no physics step
  run.frames(1, 0.01);  // a physics step, but the key is up again
  run.frames(1);
  EXPECT_FALSE(run.shown("HUD/Escape")) << "a tap between physics steps opened the quit confirmation";
  run.world().input().driver().press("Escape");
  // Each frame is a full step long, so the held key is seen in a step, and the second frame leaves
  // time for the panel to show.
  run.frames(2, 0.02);
  EXPECT_TRUE(run.shown("HUD/Escape")) << "holding Escape does not open the quit confirmation";
  // `togle` reads 1 in play and after No, and 2 once the hunt is escaped or over.
  EXPECT_EQ(run.field("togle"), "2");
}

// ------------------------------------------------------------------------------------------------
// Labels, the end of the level and the unlock
// ------------------------------------------------------------------------------------------------

TEST(HuntTimeLabel, ShowsMinutesAndTwoDigitSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Times are rounded down, below zero too: -61 s is -2 minutes plus 59 s and reads "-2:59", and a
  // moment past the end already reads "-1:59".
  for (Case c : {Case{125.3f, "2:05"}, Case{59.9f, "0:59"}, Case{60.0f, "1:00"}, Case{0.0f, "0:00"},
                 Case{600.0f, "10:00"}, Case{-0.001f, "-1:59"}, Case{-61.0f, "-2:59"}})
    EXPECT_EQ(MasterChild::formatTime(c.seconds), c.text) << "with " << c.seconds << " s left";
}

TEST_F(HuntControllerTest, LabelsShowTheClockAndTheAnimalsLeft) {
  HuntScene scene;
  scene.animals = 3;
  HuntRun run(scene);
  run.frames(1);
  // One frame off 120 s leaves about 119.98, which rounds down to 1:59.
  EXPECT_EQ(run.t.component<hunt::Label>("HUD/Time").text(), "1:59") << "level 9 starts with 120 s";
  EXPECT_EQ(run.t.component<hunt::Label>("HUD/Stages").text(), "3");
  EXPECT_EQ(run.hunt().RemianedStages, 3);
  run.world().destroyNow(run.t.object("Animal2"));
  run.frames(1);
  EXPECT_EQ(run.t.component<hunt::Label>("HUD/Stages").text(), "2") << "a killed animal still counts";
  // The list itself must shrink with the count, so that it does not go on holding the destroyed
  // animal.
  EXPECT_EQ(run.hunt().stages.size(), 2u);
}

// The controller writes a label only when its text would change; a label someone else wrote over
// must still show the controller's text again in the next frame, the clock standing still or not.
TEST_F(HuntControllerTest, LabelsWrittenOverShowTheClockAndTheAnimalsAgainNextFrame) {
  HuntScene scene;
  scene.animals = 3;
  HuntRun run(scene);
  // After two frames the labels already hold the controller's text, which is the situation where
  // it would see no reason to write.
  run.frames(2);
  hunt::Label& time = run.t.component<hunt::Label>("HUD/Time");
  hunt::Label& stages = run.t.component<hunt::Label>("HUD/Stages");
  // At scale 0 the clock's text is the same from frame to frame. A controller that compared it
  // with its own last text, and not with what the label holds, would leave "stale" standing.
  for (double timeScale : {1.0, 0.0}) {
    run.world().setTimeScale(timeScale);
    run.frames(1);
    time.setText("stale");
    stages.setText("stale");
    run.frames(1);
    EXPECT_EQ(time.text(), MasterChild::formatTime(run.hunt().Levelstime)) << "time scale " << timeScale;
    EXPECT_EQ(stages.text(), "3") << "time scale " << timeScale;
  }
  run.world().setTimeScale(1);
  // One frame later about 61.48 s are left, which reads 1:01.
  run.hunt().Levelstime = 61.5f;
  run.frames(1);
  EXPECT_EQ(time.text(), "1:01") << "a new time shows at once";
}

TEST_F(HuntControllerTest, RunningOutOfTimeLosesTheLevelAndTheClockStaysBelowZero) {
  HuntRun run;
  run.frames(1);
  // Less than one frame, so the next one ends the game with about -0.007 s on the clock. The label
  // must still say "-1:59" five frames later, which shows that the clock has stopped.
  run.hunt().Levelstime = 0.01f;
  run.frames(1);
  EXPECT_TRUE(run.hunt().isGameOver);
  run.killAllAnimals();  // too late: the level is lost
  run.frames(5);
  EXPECT_FALSE(run.hunt().isCompleted);
  EXPECT_EQ(run.t.component<hunt::Label>("HUD/Time").text(), "-1:59");
  EXPECT_TRUE(run.t.prefs.values().empty()) << "a lost level unlocked something";
  EXPECT_EQ(run.logged("Complete"), 0);
}

TEST_F(HuntControllerTest, CompletingALevelUnlocksTheNextWithoutSaving) {
  for (int level = 1; level <= 24; ++level) {
    // Each level gets its own run and so its own empty store; otherwise keys written for earlier
    // levels would be counted here.
    HuntRun run(atLevel(level));
    run.frames(1);
    run.killAllAnimals();
    run.frames(3);
    ASSERT_TRUE(run.hunt().isCompleted) << "level " << level << " is not completed with every animal gone";
    std::set<std::string> written;
    // All keys are collected, not just the expected one, so that a write to some other key fails
    // the test too.
    for (const auto& [key, value] : run.t.prefs.values()) written.insert(key);
    if (level < 24) {
      std::string next = "level" + std::to_string(level + 1);
      EXPECT_EQ(written, std::set<std::string>{next}) << "completing level " << level << " wrote other keys";
      EXPECT_EQ(run.t.prefs.getString(next), "unlocked") << "completing level " << level << " does not unlock " << next;
    } else {
      EXPECT_TRUE(written.empty()) << "completing the last level wrote a key";
    }
    // The unlock is only set in the store; a save made by the hunt itself would count here.
    EXPECT_EQ(run.t.prefs.saveCount(), 0) << "completing level " << level << " saved the store itself";
    // Compares two truth values, so it fails both when level 7 does not log the line and when
    // another level does.
    EXPECT_EQ(run.logged("pak") > 0, level == 7) << "level " << level << (level == 7 ? " did not log" : " logged") << " pak";
  }
}

// The switch and the unlock are read and written every frame; what changed in the store between two
// frames (a script, the menu of another window) counts in the next.
TEST_F(HuntControllerTest, TheStoreChangedBetweenFramesCountsInTheNext) {
  HuntRun run({}, "False");
  run.frames(1);
  EXPECT_TRUE(run.music().mute);
  run.t.prefs.setString("MusicOn", "True");
  run.frames(1);
  EXPECT_FALSE(run.music().mute) << "the music switch turned on between frames was not seen";
  run.killAllAnimals();
  // The first frame finds no animals left and decides the end; the second writes the unlock.
  run.frames(2);
  ASSERT_EQ(run.t.prefs.getString("level10"), "unlocked");
  run.t.prefs.setString("level10", "locked");
  run.frames(1);
  EXPECT_EQ(run.t.prefs.getString("level10"), "unlocked") << "a won level did not unlock its next again";
  // The unlock follows the current LevelNo and not the one the hunt started with: 3 now gives
  // "level4", although level 9 was played.
  GameMaster::statics(run.world()).LevelNo = 3;
  run.frames(1);
  EXPECT_EQ(run.t.prefs.getString("level4"), "unlocked") << "the level number set between frames was not used";
  // The end states mute the music only while the switch holds a value.
  run.t.prefs.setString("MusicOn", "maybe");
  // The won frames above muted the music while the switch said "True", so it is unmuted by hand to
  // see whether this frame mutes it again.
  run.music().mute = false;
  run.frames(1);
  EXPECT_FALSE(run.music().mute) << "a switch in its third state still silenced the music";
}

TEST_F(HuntControllerTest, CompleteIsLoggedInEveryFrameAfterTheLevelEnds) {
  HuntRun run;
  run.frames(1);
  run.killAllAnimals();
  run.frames(1);  // decides the end
  EXPECT_EQ(run.logged("Complete"), 0);
  run.frames(4);
  EXPECT_EQ(run.logged("Complete"), 4) << "the log should say Complete once per frame after the end";
  EXPECT_EQ(run.field("togle"), "2");
}

TEST_F(HuntControllerTest, ALevelCanBeCompletedDuringAPause) {
  HuntRun run;
  run.frames(1);
  run.hunt().PauSe();
  run.frames(1);
  run.killAllAnimals();
  run.frames(2);
  EXPECT_TRUE(run.hunt().isCompleted) << "animals gone during a pause do not complete the level";
  // Completion does not clear the pause: both flags stand together, and the panel shown is that of
  // the completed level.
  EXPECT_TRUE(run.hunt().isPaused);
  EXPECT_TRUE(run.shown("HUD/NextLevelPanel"));
  EXPECT_FALSE(run.shown("Player"));
  EXPECT_EQ(run.t.prefs.getString("level10"), "unlocked");
}

TEST_F(HuntControllerTest, ExactlyZeroSecondsLeftDecidesNothing) {
  HuntRun run;
  run.frames(1);
  run.hunt().PauSe();  // a paused clock stays where it is put
  // Completing needs time above zero and losing needs time below it. At exactly 0 neither applies,
  // even with no animals left.
  run.hunt().Levelstime = 0;
  run.killAllAnimals();
  run.frames(3);
  EXPECT_FALSE(run.hunt().isCompleted);
  EXPECT_FALSE(run.hunt().isGameOver);
}

// ------------------------------------------------------------------------------------------------
// Missing scene references
// ------------------------------------------------------------------------------------------------

TEST_F(HuntControllerTest, MissingSceneObjectsAreSkippedAndNamedOnce) {
  HuntScene scene;
  // These four, together with the music and the ads switched off below, make the six gaps that
  // must each be reported once.
  scene.omit = {"Escape", "TolvMapSystem", "PauseButton", "Player"};
  scene.music = false;
  scene.ads = false;
  // The switch has to hold a value, so that the controller tries to act on the music source that
  // is not there.
  HuntRun run(scene, "True");
  run.frames(2);
  // The commands and frames from here on pass through pause, resume, escape and completion, so the
  // same gaps are met repeatedly and a report made more than once would show in the count.
  run.hunt().PPause();
  run.hunt().RResume();
  run.hunt().Resume();
  run.world().input().driver().press("Escape");
  run.frames(3);
  run.hunt().No();
  run.world().input().driver().release("Escape");
  run.killAllAnimals();
  run.frames(3);
  EXPECT_TRUE(run.hunt().isCompleted) << "the level cannot end with objects missing";
  std::string said;
  for (const std::string& d : run.t.diagnostics) said += "\n  " + d;
  // A reference held in a field is reported by the field's name, "pauseButton", and one looked up
  // by name by the object's name, "Escape".
  for (const char* name : {"Escape", "TolvMapSystem", "pauseButton", "Player", "music", "ad controller"})
    EXPECT_EQ(run.diagnosticsNaming(name), 1) << "the missing " << name << " should be named once; said:" << said;
  EXPECT_EQ(run.t.diagnostics.size(), 6u) << "one line per missing reference; said:" << said;
}

// ------------------------------------------------------------------------------------------------
// Pause and navigation commands
// ------------------------------------------------------------------------------------------------

TEST_F(HuntControllerTest, PauseAndResume) {
  HuntRun run;
  run.frames(1);
  run.hunt().PauSe();
  EXPECT_FALSE(run.shown("HUD/PauseButton")) << "PauSe leaves the pause button up";
  run.frames(1);
  // Read after a paused frame, so the later comparison measures only what passes after Resume.
  float paused = run.hunt().Levelstime;
  run.t.object("HUD/Pause").setActive(true);  // as the pause button's own binding would
  run.hunt().Resume();
  EXPECT_FALSE(run.shown("HUD/Pause")) << "Resume leaves the pause panel up";
  run.frames(1);
  EXPECT_LT(run.hunt().Levelstime, paused) << "the clock does not run after Resume";
  for (const char* path : {"Player", "PlayMode", "Qz-FPP", "HUD/PauseButton"})
    EXPECT_TRUE(run.shown(path)) << path << " stays hidden after Resume";
  EXPECT_FALSE(run.shown("TolvMapSystem")) << "only RResume brings the minimap back";
}

TEST_F(HuntControllerTest, ResumeWithoutAPauseOnlyHidesThePanel) {
  HuntRun run;
  run.frames(1);
  run.t.object("HUD/Pause").setActive(true);
  float before = run.hunt().Levelstime;
  run.hunt().Resume();
  run.frames(1);
  EXPECT_FALSE(run.shown("HUD/Pause"));
  EXPECT_NEAR(run.hunt().Levelstime, before - kFrame, 1e-4) << "play does not go on as before";
  EXPECT_EQ(run.field("togle"), "1");
}

TEST_F(HuntControllerTest, PPauseAsksForAVideoAndShowsThePausePanel) {
  HuntRun run;
  run.frames(1);
  // A scale other than 1, so that PPause putting it back to 1 can be seen.
  run.world().setTimeScale(0.5);
  // Counted beforehand because earlier requests may already be on the list; only the one added by
  // PPause matters.
  size_t asked = run.t.ads().video.placementsAsked.size();
  run.hunt().PPause();
  EXPECT_EQ(run.t.ads().video.placementsAsked.size(), asked + 1) << "PPause asked for no video";
  EXPECT_TRUE(run.shown("HUD/Pause"));
  EXPECT_FALSE(run.shown("Qz-FPP"));
  EXPECT_FALSE(run.shown("TolvMapSystem"));
  EXPECT_TRUE(run.shown("HUD/PauseButton")) << "PPause is not the one that hides the pause button";
  EXPECT_EQ(run.world().timeScale(), 1) << "a scene loaded from the pause panel would start with a frozen clock";
  EXPECT_TRUE(run.hunt().isPaused);
}

TEST_F(HuntControllerTest, RResumeAloneDoesNotEndThePause) {
  HuntRun run;
  run.frames(1);
  run.hunt().PPause();
  run.frames(1);
  float paused = run.hunt().Levelstime;
  run.world().setTimeScale(0.5);
  run.hunt().RResume();
  EXPECT_TRUE(run.shown("Qz-FPP"));
  EXPECT_TRUE(run.shown("TolvMapSystem"));
  EXPECT_FALSE(run.shown("HUD/Pause"));
  EXPECT_EQ(run.world().timeScale(), 1);
  // RResume shows the controls at once but leaves isPaused set, so the next frames apply the
  // paused state and hide them again.
  run.frames(2);
  EXPECT_FALSE(run.shown("Qz-FPP")) << "a pause without Resume should hide the touch controls again";
  EXPECT_FALSE(run.shown("TolvMapSystem"));
  EXPECT_EQ(run.hunt().Levelstime, paused) << "the clock runs after RResume alone";
  run.hunt().RResume();
  // Both calls are needed: Resume ends the pause and lets the clock run, while RResume brings back
  // the minimap, which Resume leaves hidden.
  run.hunt().Resume();  // what the pause panel's resume button does
  run.frames(1);
  EXPECT_LT(run.hunt().Levelstime, paused);
  EXPECT_TRUE(run.shown("TolvMapSystem"));
  EXPECT_TRUE(run.shown("Qz-FPP"));
}

TEST_F(HuntControllerTest, NoEndsTheEscapeButLeavesItsPanel) {
  HuntRun run;
  run.frames(1);
  run.hunt().No();  // not escaped: only the marker
  EXPECT_EQ(run.field("togle"), "1");
  EXPECT_FALSE(run.hunt().isPaused || run.hunt().isGameOver || run.hunt().isCompleted);
  run.world().input().driver().press("Escape");
  run.frames(2);
  // The key must be up before No is called; if it were still held, the next physics step would
  // escape the hunt again.
  run.world().input().driver().release("Escape");
  run.frames(1);
  float escaped = run.hunt().Levelstime;
  run.hunt().No();
  EXPECT_EQ(run.field("togle"), "1");
  run.frames(1);
  EXPECT_LT(run.hunt().Levelstime, escaped) << "the clock does not run after No";
  EXPECT_TRUE(run.shown("Player"));
  EXPECT_TRUE(run.shown("HUD/Escape")) << "No is not the one that hides the quit confirmation";
  EXPECT_FALSE(run.shown("TolvMapSystem"));
}

TEST_F(HuntControllerTest, YesQuits) {
  HuntRun run;
  run.frames(1);
  run.hunt().Yes();
  EXPECT_TRUE(run.world().quitRequested());
}

TEST_F(HuntControllerTest, NextLevelOpensTheMenuOnLevelSelection) {
  HuntRun run;
  run.frames(1);
  run.killAllAnimals();
  run.frames(2);
  // Turned on only now, so the interstitial the hunt asks for at its start is not shown, and the
  // count below belongs to nextLevel alone.
  run.t.ads().admob.fill = true;
  run.world().setTimeScale(0.5);
  run.hunt().nextLevel();
  // The statics are set at once, while the scene changes only in the frame that follows; they
  // outlive the hunt and tell the menu where to open.
  EXPECT_TRUE(MenuManager::statics(run.world()).IsNextbtn);
  EXPECT_EQ(MenuManager::statics(run.world()).SceneSelection, 1);
  EXPECT_EQ(run.t.ads().admob.shown, 1) << "Next asked for no interstitial";
  run.frames(1);
  EXPECT_EQ(run.world().sceneIndex(), 1) << "Next did not load the menu";
  EXPECT_EQ(run.world().timeScale(), 0.5) << "loading the menu touched the time scale";
  EXPECT_EQ(run.t.prefs.getString("level10"), "unlocked") << "the unlock did not outlive the hunt";
}

TEST_F(HuntControllerTest, MenuGoesBackToTheStartScene) {
  HuntRun run;
  run.frames(1);
  // Any value but 0 would do; it makes the reset by menu() visible.
  MenuManager::statics(run.world()).SceneSelection = 5;
  size_t asked = run.t.ads().video.placementsAsked.size();
  run.hunt().menu();
  EXPECT_EQ(run.t.ads().video.placementsAsked.size(), asked + 1) << "menu asked for no video";
  EXPECT_EQ(MenuManager::statics(run.world()).SceneSelection, 0);
  EXPECT_FALSE(MenuManager::statics(run.world()).IsNextbtn);
  run.frames(1);
  EXPECT_EQ(run.world().sceneIndex(), 0);
}

TEST_F(HuntControllerTest, RestartReloadsTheHuntAfterAnInterstitial) {
  HuntRun run;
  run.frames(1);
  // The pause gives the restart something to clear; without it the later check of isPaused would
  // prove nothing.
  run.hunt().PPause();
  run.frames(1);
  run.t.ads().admob.fill = true;
  run.hunt().Restart();
  EXPECT_EQ(run.t.ads().admob.shown, 1) << "Restart asked for no interstitial";
  run.frames(1);  // the reload, at the end of this frame
  EXPECT_EQ(run.world().sceneName(), "PlayGame");
  // The reload comes at the end of the frame, before the new hunt's set-up, so the clock still
  // shows the scene's 42 and not level 9's 120. That also shows that this is a new controller.
  EXPECT_EQ(run.hunt().Levelstime, 42) << "the reloaded scene is not the one from the build";
  run.frames(1);  // the new hunt's set-up and first frame
  EXPECT_FALSE(run.hunt().isPaused) << "the restarted hunt is still paused";
  EXPECT_NEAR(run.hunt().Levelstime, 120 - kFrame, 1e-4) << "the restarted hunt did not run its first frame";
  // The count stays at 1 although the reloaded scene contains an ad controller as well, so a
  // second one must not initialize the networks again.
  EXPECT_EQ(run.t.ads().admob.initialized, 1) << "the restart set up the ad networks again";
}

TEST_F(HuntControllerTest, StoreLinks) {
  HuntRun run;
  run.frames(1);
  run.hunt().StoreApps();
  // StoreApps is called first, while no address has been opened yet, so an empty result can be put
  // down to it.
  EXPECT_EQ(run.world().lastUrl(), "") << "StoreApps opened something";
  run.hunt().Rate();
  EXPECT_EQ(run.world().lastUrl(), "https://store.example/store/apps/details?id=com.example.hunt");
  run.hunt().MORE();
  EXPECT_EQ(run.world().lastUrl(), "https://store.example/store/apps/developer?id=Orvell+Games");
  run.frames(1);
  EXPECT_EQ(run.world().sceneName(), "PlayGame");
  // Opening a store page must neither leave the hunt nor change its state.
  EXPECT_FALSE(run.hunt().isPaused || run.hunt().isGameOver || run.hunt().isCompleted);
}

TEST_F(HuntControllerTest, TheHuntAsksForAnInterstitialWhenItStarts) {
  HuntRun run;
  // The request is made in the first frame, so the ad has to be available before that frame runs.
  run.t.ads().admob.fill = true;
  run.frames(1);
  EXPECT_EQ(run.t.ads().admob.shown, 1) << "no interstitial when the hunt starts";
}

}  // namespace
}  // namespace game
