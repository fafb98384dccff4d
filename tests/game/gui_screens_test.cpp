// The older front end's screens, driven as a player drives them: the pointer on their buttons, Escape
// and F, and the wolves leaving or the health gauge running out. Rectangles are design units
// (1280 x 800) on the default 1920 x 1080 screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bullet_hit.h"
#include "engine/engine.h"
#include "engine/first_person.h"
#include "engine/immediate_gui.h"
#include "game/game.h"
#include "game/gui_screens/game_master1.h"
#include "game/gui_screens/how_to.h"
#include "game/gui_screens/level_compeleted_or_game_over.h"
#include "game/gui_screens/level_selection_d.h"
#include "game/gui_screens/main_manu.h"
#include "game/gui_screens/wolf.h"
#include "game/shooter_kit/playercontroller.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::Rect;
using hunt::Vec2;
using hunt::gui::DrawCommand;
using hunt::testing::TestWorld;

// The middle of a design rectangle on 1920 x 1080.
Vec2 middle(Rect design) { return {(design.x + design.width / 2) * 1.5f, (design.y + design.height / 2) * 1.35f}; }

// Down in one frame, up in the next: the button reports its click in the second.
void click(TestWorld& t, Rect design) {
  // The pointer is placed before the tap, so the press lands on the control. For example, the
  // design rectangle {100, 100, 200, 100} has its middle at (200, 150), which is (300, 202.5) on
  // the screen.
  t.world->input().driver().setPointer(middle(design));
  t.world->input().driver().tapPointer();
  t.frames(2);
}

void tap(TestWorld& t, const char* key) {
  t.world->input().driver().tap(key);
  t.frames(2);
}

const std::vector<DrawCommand>& drawn(TestWorld& t) { return hunt::gui::of(*t.world).drawList(); }

// Looks for an exact match among the commands of the current draw list. Pictures and texts are
// found by their content, and buttons also by their label, which is how the named styles below are
// recognised.
bool drew(TestWorld& t, const std::string& content) {
  for (const DrawCommand& d : drawn(t))
    if (d.content == content || (d.kind == DrawCommand::Kind::Button && d.label == content)) return true;
  return false;
}

// Scenes that only stand in for the other screens' build indices.
void addFillerScenes(TestWorld& t, int upTo) {
  // Adds scenes until index upTo exists, and none if it already does. The cast matters for callers
  // that pass index - 1 with index 0: against an unsigned size, -1 would turn into a huge number
  // and the loop would not end.
  while (static_cast<int>(t.build.scenes.size()) <= upTo)
    t.addScene("Filler" + std::to_string(t.build.scenes.size()), R"({"objects": []})");
}

// The styles share the same normal picture, so the name is what tells one button from another when
// drew searches the draw list.
std::string style(const char* name) { return std::string(R"({"normal": "B", "name": ")") + name + "\"}"; }

// --- Main menu -----------------------------------------------------------------------------------

constexpr Rect kPlay{100, 100, 200, 100}, kSound{100, 300, 200, 100}, kMusic{400, 300, 200, 100},
    kMore{700, 300, 200, 100}, kYes{100, 500, 200, 100}, kNo{400, 500, 200, 100};

// The menu at build index 0 with its music on the same object, run for one frame so that the
// switches are normalised and the first GUI pass is drawn. A filler scene at index 1 gives Play
// something to load. The on and off buttons of a switch share a rectangle, so one click position
// works in either state.
struct MenuRun {
  TestWorld t;
  MenuRun() {
    registerGameComponents(t.registry);
    t.build.storeBase = "https://store.example";
    t.addScene("MainManu", R"({"objects": [{"name": "Menu", "components": [{"type": "MainManu", "fields": {
        "BackGroundTex": "Back", "BackGroundR": [0, 0, 1280, 800], "EscapeBGText": "Exit",
        "playR": [100, 100, 200, 100], "playStyle": )" + style("Play") + R"(,
        "soundOnR": [100, 300, 200, 100], "soundOnStyle": )" + style("Sound On") + R"(,
        "soundOffR": [100, 300, 200, 100], "soundOffStyle": )" + style("Sound Off") + R"(,
        "musicOnR": [400, 300, 200, 100], "musicOnStyle": )" + style("Music On") + R"(,
        "musicOffR": [400, 300, 200, 100], "musicOffStyle": )" + style("Music Off") + R"(,
        "moreR": [700, 300, 200, 100], "yesR": [100, 500, 200, 100], "noR": [400, 500, 200, 100]}},
        {"type": "AudioSource", "fields": {"clip": {"name": "Music", "length": 60}, "loop": true}}]}]})");
    addFillerScenes(t, 1);
    t.startOrThrow("the menu scene did not load");
    t.frames(1);
  }
  // Looked up on every call because loading the scene again creates a new component; a reference
  // kept across a reload would point at the old one.
  MainManu& menu() { return t.component<MainManu>("Menu"); }
  hunt::AudioSource& music() { return t.component<hunt::AudioSource>("Menu"); }
};

TEST(MainManuTest, AFreshStoreIsNormalisedToTrueAndSavedAndTheMusicPlays) {
  MenuRun run;
  EXPECT_EQ(run.t.prefs.getString("SoundOn"), "True");
  EXPECT_EQ(run.t.prefs.getString("MusicOn"), "True");
  EXPECT_EQ(run.t.prefs.saveCount(), 2) << "one save after each switch is normalised";
  EXPECT_TRUE(run.music().enabled());
  EXPECT_TRUE(drew(run.t, "Sound On") && drew(run.t, "Music On") && !drew(run.t, "Sound Off"));
}

TEST(MainManuTest, TheExitConfirmationHoldsTheGameAndCoversTheMenu) {
  MenuRun run;
  // Time stands still from here on, yet the GUI and the keys go on working, which is what lets the
  // second Escape close the confirmation.
  tap(run.t, "Escape");
  EXPECT_TRUE(run.menu().isEscapeClicked);
  EXPECT_EQ(run.t.world->timeScale(), 0);
  EXPECT_FALSE(run.music().enabled()) << "the GUI pass after the frame step should silence the music";
  EXPECT_TRUE(drew(run.t, "Exit"));
  EXPECT_FALSE(drew(run.t, "Play")) << "the menu below the confirmation should not be drawn";

  click(run.t, kPlay);
  EXPECT_EQ(run.t.world->sceneIndex(), 0) << "Play was clickable under the exit confirmation";

  // Escape again closes it without a reload; nothing restores the time scale.
  MainManu* before = &run.menu();
  tap(run.t, "Escape");
  EXPECT_FALSE(run.menu().isEscapeClicked);
  EXPECT_EQ(&run.menu(), before) << "closing with Escape should not reload the menu";
  EXPECT_EQ(run.t.world->timeScale(), 0);
  EXPECT_TRUE(run.music().enabled()) << "the frame step turns the music back on";
}

TEST(MainManuTest, NoReloadsTheMenuAndYesQuits) {
  MenuRun run;
  tap(run.t, "Escape");
  // Kept for its address alone. After No has loaded the scene again the old component is gone, so
  // the pointer may be compared but not followed.
  MainManu* before = &run.menu();
  click(run.t, kNo);
  EXPECT_NE(&run.menu(), before) << "No should load the menu's own scene again";
  EXPECT_FALSE(run.menu().isEscapeClicked);
  EXPECT_FALSE(run.t.world->quitRequested());
  // The reloaded menu starts with the confirmation closed, so Escape has to open it again before
  // Yes can be clicked.
  tap(run.t, "Escape");
  click(run.t, kYes);
  EXPECT_TRUE(run.t.world->quitRequested());
}

TEST(MainManuTest, SwitchesStoreTheOtherStateAndTheMusicFollowsOnTheNextFrame) {
  MenuRun run;
  // Starting the menu has already saved twice, so the click is measured against this count.
  const int saves = run.t.prefs.saveCount();
  click(run.t, kSound);
  EXPECT_EQ(run.t.prefs.getString("SoundOn"), "False");
  EXPECT_EQ(run.t.prefs.saveCount(), saves + 1);
  EXPECT_TRUE(drew(run.t, "Sound Off"));

  // The frame step that sets the music runs before the GUI pass that stores the click. In the
  // frame of the click it therefore still saw "True", and the music stops one frame later.
  click(run.t, kMusic);
  EXPECT_EQ(run.t.prefs.getString("MusicOn"), "False");
  EXPECT_TRUE(run.music().enabled()) << "the click's own GUI pass should not touch the music";
  run.t.frames(1);
  EXPECT_FALSE(run.music().enabled());

  // Written straight to the store after the menu has started, so the normalising at start does not
  // touch it. The music was off before this value and has to stay off.
  run.t.prefs.setString("MusicOn", "maybe");
  run.t.frames(1);
  EXPECT_FALSE(drew(run.t, "Music On") || drew(run.t, "Music Off")) << "a third state shows neither button";
  EXPECT_FALSE(run.music().enabled()) << "a third state leaves the music as it was";
}

TEST(MainManuTest, PlayOpensTheLevelListAndMoreThePublishersPage) {
  MenuRun run;
  // Opening the page leaves the menu loaded, so Play can be tested in the same run.
  click(run.t, kMore);
  EXPECT_EQ(run.t.world->lastUrl(), "https://store.example/store/apps/developer?id=Kestrune");
  click(run.t, kPlay);
  EXPECT_EQ(run.t.world->sceneIndex(), 1);
}

// --- Level list ----------------------------------------------------------------------------------

Rect levelRect(int k) { return {100.0f + (k - 1) * 200.0f, 300, 150, 150}; }

// The level list at build index 1, behind an empty menu scene at 0. Fillers up to index 6 give
// levels 1 to 5 their scenes at 2 to 6.
struct ListRun {
  TestWorld t;
  explicit ListRun(const std::vector<std::pair<const char*, int>>& keys) {
    registerGameComponents(t.registry);
    // The keys are stored before the scene loads, so that the first GUI pass already sees them.
    for (const auto& [key, value] : keys) t.prefs.setInt(key, value);
    std::string fields = R"("menuR": [0, 700, 100, 100], "nextR": [1100, 700, 100, 100], "menuTex": )" +
                         style("Menu") + R"(, "nextText": )" + style("Next");
    // Builds the fields of the five rows. From row 2 on, a lock picture gets the same rectangle as
    // the row's button, so a click on a locked row lands where the button would be. Row 1 gets no
    // lock fields.
    for (int k = 1; k <= 5; ++k) {
      Rect r = levelRect(k);
      std::string rect = "[" + std::to_string(r.x) + ", 300, 150, 150]";
      fields += ", \"GL" + std::to_string(k) + "R\": " + rect + ", \"GL" + std::to_string(k) +
                "Tex\": " + style(("Level " + std::to_string(k)).c_str());
      if (k > 1)
        fields += ", \"lockR" + std::to_string(k) + "\": " + rect + ", \"lockTex" + std::to_string(k) + "\": \"Lock" +
                  std::to_string(k) + "\"";
    }
    t.addScene("Menu", R"({"objects": []})");
    t.addScene("LevelSelection_D", R"({"objects": [{"name": "List", "components": [
        {"type": "LevelSelection_D", "fields": {)" + fields + R"(}}, {"type": "AudioSource"}]}]})");
    addFillerScenes(t, 6);
    if (!t.start() || !t.world->loadSceneNow(1)) throw std::runtime_error("the level list did not load");
    t.frames(1);
  }
  // "B" for a button, "L" for a lock, per row.
  std::string rows() {
    // For example, "BBLLL" means that the first two rows show buttons and the rest locks. A "?"
    // marks a row that shows neither and so fails the comparison with a readable result.
    std::string out;
    for (int k = 1; k <= 5; ++k)
      out += drew(t, "Level " + std::to_string(k)) ? "B" : (drew(t, "Lock" + std::to_string(k)) ? "L" : "?");
    return out;
  }
};

TEST(LevelSelectionTest, ARowIsOpenExactlyWhenItsKeyHoldsOne) {
  struct Case {
    std::vector<std::pair<const char*, int>> keys;
    const char* rows;
  };
  // Row 1 is open without a key. Each other row looks at its own key alone: L4 opens row 4
  // although row 3 is locked. Values other than 1, here 2 and -1, leave the row locked.
  for (const Case& c : {Case{{}, "BLLLL"}, Case{{{"L2", 1}}, "BBLLL"}, Case{{{"L2", 1}, {"L3", 2}}, "BBLLL"},
                        Case{{{"L4", 1}}, "BLLBL"}, Case{{{"L2", 1}, {"L3", 1}, {"L4", 1}, {"L5", 1}}, "BBBBB"},
                        Case{{{"L5", -1}}, "BLLLL"}}) {
    ListRun run(c.keys);
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(run.rows(), c.rows);
    EXPECT_TRUE(drew(run.t, "Menu") && drew(run.t, "Next"));
  }
}

TEST(LevelSelectionTest, ButtonsLoadTheirLevelsAndALockedRowCannotBeClicked) {
  struct Case {
    Rect rect;
    int loads;
  };
  // Level k loads build index k + 1, and Next leads to 2 like the first level. The last case
  // clicks row 3, whose key is not set, so the list itself at index 1 stays loaded.
  for (const Case& c : {Case{levelRect(1), 2}, Case{{1100, 700, 100, 100}, 2}, Case{{0, 700, 100, 100}, 0},
                        Case{levelRect(2), 3}, Case{levelRect(5), 6}, Case{levelRect(3), 1}}) {
    ListRun run({{"L2", 1}, {"L5", 1}});
    click(run.t, c.rect);
    EXPECT_EQ(run.t.world->sceneIndex(), c.loads) << "clicked at (" << c.rect.x << ", " << c.rect.y << ")";
  }
}

TEST(LevelSelectionTest, OnceTheLastLevelIsDoneTheListSendsThePlayerBackToTheMenu) {
  // No click is made: the constructor loads the list and runs one frame, and by the end of that
  // frame the menu is already the current scene.
  ListRun run({{"L6", 1}});
  EXPECT_EQ(run.t.world->sceneIndex(), 0) << "the first GUI pass should already have asked for the menu";
}

// --- Result screen -------------------------------------------------------------------------------

TEST(ResultScreenTest, TheTimeRoundsHalvesToTheEvenNumber) {
  struct Case {
    float in, out;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where ordinary rounding would
  // give 3 and 4. The same holds below zero, with -1.5 and -2.5 both giving -2. For -0.4 a result
  // of negative zero passes as well, since it compares equal to 0.
  for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-1.5f, -2}, Case{-2.5f, -2}, Case{0.5f, 0},
                        Case{2.4f, 2}, Case{2.6f, 3}, Case{-0.4f, 0}, Case{59.99f, 60}})
    EXPECT_EQ(LevelCompeletedOrGameOver::roundHalfToEven(c.in), c.out) << c.in;
}

constexpr Rect kRestart{100, 500, 200, 100}, kMainMenu{400, 500, 200, 100}, kNextLevel{700, 500, 200, 100};

// Builds the scene text by joining strings. extra holds components placed ahead of the result
// screen on the same object, and wolves holds objects placed ahead of the GameMaster; both must
// end with a comma when they are not empty. healthWidth goes in as a bare JSON number.
std::string resultScene(const std::string& extra = "", const std::string& healthWidth = "300",
                        const std::string& wolves = "") {
  return R"({"objects": [)" + wolves + R"({"name": "GameMaster", "components": [)" + extra +
         R"({"type": "LevelCompeletedOrGameOver", "fields": {"healthR": [40, 740, )" + healthWidth +
         R"(, 24], "TotalTime": 60, "gameOverText": "Lost", "levelcompletedText": "Won", "GamecompletedText": "AllDone",
          "restartR": [100, 500, 200, 100], "mainMenuR": [400, 500, 200, 100], "mainMenuR1": [400, 500, 200, 100],
          "nextLevelR": [700, 500, 200, 100], "restartStyle": )" + style("Restart") + R"(, "mainMenuStyle": )" +
         style("Main Menu") + R"(, "mainMenuStyle1": )" + style("Main Menu") + R"(, "nextLevelStyle": )" +
         style("Next Level") + R"(}}, {"type": "AudioSource"}]}]})";
}

// A world whose build index `index` holds the scene, loaded and run for a frame.
struct ResultRun {
  TestWorld t;
  // Fillers below the index push the scene to exactly that place in the build list, and one more
  // above it gives the next-level button a scene to load. The closing frame is the one in which
  // the outcome is decided.
  ResultRun(int index, const std::string& scene) {
    registerGameComponents(t.registry);
    t.prefs.setString("MusicOn", "True");
    addFillerScenes(t, index - 1);
    t.addScene("Hunt", scene);
    addFillerScenes(t, index + 1);
    if (!t.start() || !t.world->loadSceneNow(index)) throw std::runtime_error("the result scene did not load");
    t.frames(1);
  }
  LevelCompeletedOrGameOver& screen() { return t.component<LevelCompeletedOrGameOver>("GameMaster"); }
};

TEST(ResultScreenTest, NoWolfLeftCompletesTheLevelAndUnlocksTheKeyOfItsBuildIndex) {
  for (int index : {0, 1, 2, 3, 5, 6, 7, 9, 10, 12}) {
    SCOPED_TRACE(index);
    ResultRun run(index, resultScene());
    EXPECT_TRUE(run.screen().Complt) << "a scene without wolves counts as completed in its first frame";
    // Checks the neighbouring keys too, so that a wrong or additional key is noticed. Build index
    // 3 must set L3 and nothing else in this range; indices 0, 1, 10 and 12 must set none of them.
    for (int k = 0; k <= 12; ++k)
      EXPECT_EQ(run.t.prefs.getInt("L" + std::to_string(k)), k == index && k >= 2 && k <= 9 ? 1 : 0) << "L" << k;
    EXPECT_EQ(run.t.world->timeScale(), 0);
  }
}

TEST(ResultScreenTest, TheLevelCompletedPanelLeadsToTheNextLevelAndTheLastShowsNoButtons) {
  ResultRun run(3, resultScene());
  EXPECT_TRUE(drew(run.t, "Won") && drew(run.t, "Next Level") && drew(run.t, "Main Menu"));
  click(run.t, kNextLevel);
  EXPECT_EQ(run.t.world->sceneIndex(), 4);
  // A new run, because the click on Next Level has already left the first one's scene.
  ResultRun toMenu(3, resultScene());
  click(toMenu.t, kMainMenu);
  EXPECT_EQ(toMenu.t.world->sceneIndex(), 0);

  // Build index 6 is the last level: its key is still written, but the panel is a single picture.
  ResultRun last(6, resultScene());
  EXPECT_EQ(last.t.prefs.getInt("L6"), 1);
  ASSERT_EQ(drawn(last.t).size(), 1u) << "the game-completed panel is one picture, no buttons";
  EXPECT_EQ(drawn(last.t)[0].content, "AllDone");
}

TEST(ResultScreenTest, ANegativeHealthWidthLosesEvenWhenTheLevelWasAlreadyCompleted) {
  ResultRun run(2, resultScene());
  ASSERT_TRUE(run.screen().Complt);
  // Completion has already been decided in the first frame, so this shows that the loss is still
  // checked afterwards and takes precedence in what is drawn.
  run.screen().healthR.width = -1;
  run.t.frames(1);
  EXPECT_TRUE(run.screen().GameOver);
  EXPECT_TRUE(drew(run.t, "Lost") && drew(run.t, "Restart"));
  EXPECT_FALSE(drew(run.t, "Won")) << "game over should replace the level-completed panel";
  // The click works although the finished level has stopped time. The reload restores the width
  // from the scene text, 300, so the loss does not repeat.
  click(run.t, kRestart);
  EXPECT_EQ(run.t.world->sceneIndex(), 2);
  EXPECT_FALSE(run.screen().GameOver) << "a restarted level starts without an outcome";

  // Without wolves this scene would also count as completed in its first frame. The unset key
  // shows that the loss is decided first and the completion is passed over.
  ResultRun atOnce(2, resultScene("", "-5"));
  EXPECT_TRUE(atOnce.screen().GameOver) << "a negative width from the start loses at once";
  EXPECT_EQ(atOnce.t.prefs.getInt("L2"), 0) << "a lost frame skips the completion step";
}

TEST(ResultScreenTest, WolvesLeftKeepTheHuntRunning) {
  // A bare object with the tag is enough, because the screen counts wolves by tag. The text ends
  // with a comma since it goes in front of the GameMaster.
  ResultRun run(2, resultScene("", "300", R"({"name": "Wolf", "tag": "wolf"}, )"));
  EXPECT_FALSE(run.screen().Complt);
  EXPECT_EQ(run.screen().totalStages, 1);
  EXPECT_TRUE(drawn(run.t).empty());
  run.t.world->destroyNow(run.t.object("Wolf"));
  run.t.frames(1);
  EXPECT_TRUE(run.screen().Complt);
}

TEST(ResultScreenTest, AGameMasterOnTheSameObjectKeepsEveryPanelHidden) {
  // The extra component affects drawing only: the loss here and the completion with its key below
  // are still worked out.
  ResultRun run(2, resultScene(R"({"type": "GameMaster"}, )", "-1"));
  EXPECT_TRUE(run.screen().GameOver);
  EXPECT_TRUE(drawn(run.t).empty());
  ResultRun won(2, resultScene(R"({"type": "GameMaster"}, )"));
  EXPECT_TRUE(won.screen().Complt);
  EXPECT_EQ(won.t.prefs.getInt("L2"), 1) << "the key is still written";
  EXPECT_TRUE(drawn(won.t).empty());
}

// --- Wolf hunt controller ------------------------------------------------------------------------

constexpr Rect kPause{1180, 20, 80, 80}, kResume{490, 410, 300, 80}, kPauseMenu{490, 310, 300, 80},
    kPauseRestart{490, 510, 300, 80}, kHuntNo{680, 460, 180, 80};

// The scene starts with a time of 33, so a test can tell a level that sets its own time from one
// that leaves the field alone.
std::string huntScene(int editorWolves, bool withWolvesLeft = true) {
  std::string spawns;
  // Each spawn point's x equals its number, so a wolf's position tells which point it was put on.
  for (int i = 1; i <= 10; ++i)
    spawns += R"(, {"name": "spawnpoint_)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) + ", 0, 20]}";
  // The den carries the wolf tag, so the result screen does not count the hunt as finished.
  // Without it, a level that spawns no wolves is completed in its first frame.
  std::string keeper = withWolvesLeft ? R"(, {"name": "Den", "tag": "wolf"})" : "";
  return R"({"objects": [{"name": "GameMaster", "components": [{"type": "GameMaster1", "fields": {
      "totalStagsWalk": )" + std::to_string(editorWolves) + R"(, "LevelTotalTime": 33,
      "pauseR": [1180, 20, 80, 80], "pauseStyle": )" + style("Pause") + R"(, "pauseBGText": "PausePanel",
      "MainMenuR": [490, 310, 300, 80], "ResumeR": [490, 410, 300, 80], "RestartR": [490, 510, 300, 80],
      "ResumeStyle": )" + style("Resume") + R"(, "EscapeBGText": "ExitPanel", "yesR": [420, 460, 180, 80],
      "noR": [680, 460, 180, 80]}},
      {"type": "LevelCompeletedOrGameOver", "fields": {"healthR": [0, 0, 100, 10]}},
      {"type": "AudioSource"}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "FirstPersonInput"}]})" +
         spawns + keeper + "]}";
}

struct HuntRun {
  TestWorld t;
  HuntRun(int index, int editorWolves = 0, bool withWolvesLeft = true) {
    registerGameComponents(t.registry);
    t.prefs.setString("MusicOn", "True");
    // Registered before the hunt scene runs, since that is when the wolves are made. The template
    // has a tag and no behaviour, so the wolves stay on their spawn points.
    t.addTemplate("Wolf_Walk", R"({"name": "Wolf_Walk", "tag": "wolf"})");
    addFillerScenes(t, index - 1);
    t.addScene("Hunt", huntScene(editorWolves, withWolvesLeft));
    addFillerScenes(t, 7);
    if (!t.start() || !t.world->loadSceneNow(index)) throw std::runtime_error("the hunt scene did not load");
    t.frames(1);
  }
  GameMaster1& master() { return t.component<GameMaster1>("GameMaster"); }
  bool playerInput() { return t.component<hunt::FirstPersonInput>("Player").enabled(); }
  // Subtracts the den, so the result is meaningful only for runs built with withWolvesLeft.
  int wolves() { return t.world->countWithTag("wolf") - 1; }  // less the den that keeps the hunt going
};

TEST(WolfHuntTest, EachLevelPutsItsWolvesOnTheFirstSpawnPoints) {
  struct Case {
    int index, editorWolves, wolves, seconds;
  };
  // Build indices 2 to 6 bring their own number of wolves and time and ignore the scene's values.
  // Elsewhere the scene's number counts, held between 0 and the ten spawn points: -3 gives none
  // and 25 gives ten, and the time stays at 33.
  for (const Case& c : {Case{2, 0, 3, 60}, Case{3, 0, 4, 80}, Case{4, 0, 6, 100}, Case{5, 0, 8, 120},
                        Case{6, 0, 10, 140}, Case{7, 2, 2, 33}, Case{1, 0, 0, 33}, Case{7, -3, 0, 33},
                        Case{7, 25, 10, 33}}) {
    SCOPED_TRACE("build index " + std::to_string(c.index) + ", editor wolves " + std::to_string(c.editorWolves));
    HuntRun run(c.index, c.editorWolves);
    EXPECT_EQ(run.wolves(), c.wolves);
    EXPECT_EQ(run.master().LevelTotalTime, c.seconds);
    std::vector<hunt::SceneObject*> found = run.t.world->findAllWithTag("wolf");
    // Starts at 1 to skip the den, which was in the scene before the wolves were made. The wolves
    // follow in the order of their spawn points, so entry i has to stand at x = i.
    for (size_t i = 1; i < found.size(); ++i)
      EXPECT_EQ(found[i]->transform().position().x, static_cast<float>(i)) << "wolf " << i << " is not on spawnpoint_" << i;
  }
}

TEST(WolfHuntTest, ThePauseButtonOpensThePanelAtOnceAndHoldsTheHuntUntilResume) {
  HuntRun run(2);
  EXPECT_EQ(run.t.world->timeScale(), 1);
  run.t.world->input().driver().setPointer(middle(kPause));
  run.t.world->input().driver().tapPointer();
  run.t.frames(2);
  EXPECT_TRUE(run.master().isPauseClicked);
  EXPECT_TRUE(drew(run.t, "PausePanel")) << "the panel should show in the pass of the click";
  EXPECT_FALSE(run.playerInput());
  // The panel opens in the frame of the click; the further frames show that the hold lasts and is
  // not a single stopped frame.
  run.t.frames(5);
  EXPECT_EQ(run.t.world->timeScale(), 0);
  click(run.t, kResume);
  EXPECT_FALSE(run.master().isPauseClicked);
  EXPECT_TRUE(run.playerInput());
  EXPECT_EQ(run.t.world->timeScale(), 1);
}

TEST(WolfHuntTest, PausePanelButtonsLeaveTheLevel) {
  struct Case {
    Rect button;
    int loads;
  };
  // Restart loads the same index the run started with, so the scene number alone would not prove
  // that the click worked. The time scale does: the pause had set it to 0 and it has to be 1
  // again.
  for (const Case& c : {Case{kPauseMenu, 0}, Case{kPauseRestart, 3}}) {
    HuntRun run(3);
    click(run.t, kPause);
    click(run.t, c.button);
    EXPECT_EQ(run.t.world->sceneIndex(), c.loads);
    EXPECT_EQ(run.t.world->timeScale(), 1);
  }
}

TEST(WolfHuntTest, NoPauseButtonOnceTheHuntHasAnOutcome) {
  // Index 7 with no editor wolves and no den leaves nothing tagged as a wolf, so the hunt is
  // completed before the click.
  HuntRun run(7, 0, false);
  EXPECT_TRUE(run.t.component<LevelCompeletedOrGameOver>("GameMaster").Complt);
  EXPECT_FALSE(drew(run.t, "Pause"));
  click(run.t, kPause);
  EXPECT_FALSE(run.master().isPauseClicked);
}

TEST(WolfHuntTest, NoInTheExitConfirmationReturnsToPlayWithTheMusicOff) {
  HuntRun run(2);
  // The flag is set directly, and one frame is run so that the GUI draws the confirmation before
  // anything is clicked.
  run.master().isEscapeClicked = true;
  run.t.frames(1);
  EXPECT_TRUE(drew(run.t, "ExitPanel"));
  EXPECT_FALSE(drew(run.t, "Pause")) << "no pause button under the exit confirmation";
  EXPECT_FALSE(run.playerInput());
  click(run.t, kHuntNo);
  EXPECT_FALSE(run.master().isEscapeClicked);
  EXPECT_TRUE(run.playerInput());
  // The click clears the flag at once, but time is checked only after one more frame step. The
  // music stays off although the store holds "True" for it.
  run.t.frames(1);
  EXPECT_EQ(run.t.world->timeScale(), 1);
  EXPECT_FALSE(run.t.component<hunt::AudioSource>("GameMaster").enabled());
}

// --- Help overlay --------------------------------------------------------------------------------

TEST(HowToTest, FStepsThroughTheBulletCameraPresetsAndWrapsToRandom) {
  struct Case {
    const char* presets;
    std::vector<std::string> labels;  // after each press
    std::vector<int> indices;
  };
  // An index of -1 stands for the random choice, which is also the starting state. From there the
  // presets follow as 0, 1, 2 and then -1 again; with an empty list each press leads straight back
  // to -1.
  for (const Case& c : {Case{R"(["a", "b", "c"])", {"Preset 0", "Preset 1", "Preset 2", "Random Presets"}, {0, 1, 2, -1}},
                        Case{"[]", {"Random Presets", "Random Presets"}, {-1, -1}}}) {
    SCOPED_TRACE(c.presets);
    TestWorld t;
    registerGameComponents(t.registry);
    t.addScene("Hunt", std::string(R"({"objects": [{"name": "Help", "components": [{"type": "HowTo"}]},
        {"name": "Cam", "components": [{"type": "BulletCamera", "fields": {"presets": )") + c.presets + "}}]}]}");
    ASSERT_TRUE(t.start());
    t.frames(1);
    EXPECT_EQ(t.component<HowTo>("Help").presetName(), "Random Presets");
    for (size_t i = 0; i < c.labels.size(); ++i) {
      // A click in the same frame adds GUI passes; one press still steps once.
      t.world->input().driver().tapPointer();
      tap(t, "F");
      EXPECT_EQ(t.component<HowTo>("Help").presetName(), c.labels[i]) << "press " << i + 1;
      EXPECT_EQ(t.component<hunt::BulletCamera>("Cam").presetIndex, c.indices[i]) << "press " << i + 1;
    }
    const std::string& text = drawn(t).back().content;
    EXPECT_EQ(text.substr(0, 16), "\n  How to play\n\n");
    // The label of the current preset closes the text, after five spaces. For "Random Presets", 14
    // characters long, the last 19 are compared.
    EXPECT_EQ(text.substr(text.size() - 5 - c.labels.back().size()), "     " + c.labels.back());
    EXPECT_EQ(drawn(t).back().rect, (Rect{20, 20, 300, 170})) << "the help box is in screen pixels";
  }
}

// --- Wolves and the health gauge ------------------------------------------------------------------

// A player standing at the origin with 100 hit points, the gauge tie before the result screen, and
// one wolf at `wolfZ` on the z axis.
struct WolfRun {
  TestWorld t;
  // The wolf carries the tag that is counted, while its collider sits on a child with another tag.
  // One animal therefore counts once, and a hit on the child has to be passed up to reach the
  // behaviour.
  explicit WolfRun(float wolfZ) {
    registerGameComponents(t.registry);
    t.addScene("Hunt", R"({"objects": [
        {"name": "GameMaster", "components": [{"type": "PlayerHealthBar"},
          {"type": "LevelCompeletedOrGameOver", "fields": {"healthR": [40, 740, 300, 24]}}, {"type": "AudioSource"}]},
        {"name": "Ground", "components": [{"type": "GroundCollider"}]},
        {"name": "Player", "tag": "Player", "components": [{"type": "FirstPersonInput"},
          {"type": "CharacterController"}, {"type": "playercontroller"}]},
        {"name": "Wolf", "tag": "wolf", "position": [0, 0, )" + std::to_string(wolfZ) + R"(],
         "components": [{"type": "Wolf"}, {"type": "Animation", "fields": {"clips": [
           {"name": "Walk", "length": 1}, {"name": "Run", "length": 0.6}, {"name": "Bite", "length": 0.5, "loop": false},
           {"name": "Death", "length": 1.5, "loop": false}]}}],
         "children": [{"name": "Body", "tag": "enemy", "position": [0, 0.5, 0],
           "components": [{"type": "BoxCollider"}]}]}]})");
    t.startOrThrow("the wolf scene did not load");
    t.frames(1);
  }
  // Adding a half rounds to the nearest frame before the cast cuts off the fraction. 1.2 * 3 comes
  // out slightly below 3.6 in floating point, so without it the result would be 215 frames and not
  // 216, too short for three full bite periods.
  void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
  // The player stands at the origin, so the length of the wolf's position is its distance from the
  // player.
  float distance() { return t.object("Wolf").transform().position().length(); }
  float hitpoints() { return t.component<playercontroller>("Player").hitpoints; }
  LevelCompeletedOrGameOver& result() { return t.component<LevelCompeletedOrGameOver>("GameMaster"); }
};

TEST(WolfTest, AFarWolfWandersNearItsSpawnPoint) {
  WolfRun run(60);
  for (int i = 0; i < 20; ++i) {
    run.seconds(1);
    EXPECT_NEAR(run.distance(), 60, 8.5f) << "the wolf strayed from its spawn point at " << i + 1 << " s";
  }
  EXPECT_EQ(run.hitpoints(), 100);
}

TEST(WolfTest, ANearWolfRunsAtThePlayerAndBitesAtItsRate) {
  WolfRun run(20);
  run.seconds(2);
  // Running at 4 units a second covers 8 units in 2 s, which leaves 12; the extra unit allows for
  // the time it takes to get going, so the limit is 13.
  EXPECT_LT(run.distance(), 20 - 4 * 2 + 1.0f) << "the wolf should run at 4 units a second";
  // That makes 5.5 s in total. Running the 18.2 units down to biting range takes about 4.6 s, so
  // the wolf has arrived and had time for a first bite.
  run.seconds(3.5);
  EXPECT_LE(run.distance(), 1.8f + 1e-3f) << "the wolf stops within biting range";
  EXPECT_GE(run.distance(), 1.8f - 0.1f) << "the wolf runs into the player";
  const float before = run.hitpoints();
  ASSERT_LT(before, 100) << "the wolf never bit";
  // Three whole bite periods hold three bites wherever in its cycle the wolf was, so exactly 30
  // points go.
  run.seconds(1.2 * 3);
  EXPECT_EQ(run.hitpoints(), before - 30) << "a bite of 10 every 1.2 s";
  EXPECT_EQ(run.result().healthR.width, 300 * run.hitpoints() / 100) << "the gauge follows the hit points";
}

TEST(WolfTest, APausedHuntHoldsTheWolves) {
  WolfRun run(10);
  // Gives the wolf time to start its run, so that it is stopped in mid-attack. At 4 units a second
  // it has covered no more than 2 of the 10 units and cannot have bitten yet.
  run.seconds(0.5);
  run.t.world->setTimeScale(0);
  hunt::Vec3 at = run.t.object("Wolf").transform().position();
  run.seconds(10);
  EXPECT_EQ(run.t.object("Wolf").transform().position(), at);
  EXPECT_EQ(run.hitpoints(), 100);
}

TEST(WolfTest, TwoHitsKillTheWolfWhichIsGoneAFewSecondsLater) {
  WolfRun run(40);
  hunt::SceneObject& body = run.t.object("Wolf/Body");
  // Sent from the child that carries the collider, as a shot would hit it, and handled by the Wolf
  // on the parent. The first 50 leaves the wolf alive and the second kills it.
  body.sendMessageUpwards("Damage", 50.0f);
  run.t.frames(1);
  EXPECT_FALSE(run.t.component<Wolf>("Wolf").dead());
  body.sendMessageUpwards("Damage", 50.0f);
  run.t.frames(1);
  EXPECT_TRUE(run.t.component<Wolf>("Wolf").dead());
  EXPECT_FALSE(body.getComponent<hunt::BoxCollider>()->enabled()) << "shots should pass through a dead wolf";
  EXPECT_TRUE(run.t.component<hunt::Animation>("Wolf").isPlaying("Death"));
  // The wolf is still in the scene 2 s after its death and gone after another one, and only then
  // does the level complete. The body reference from above must not be used past this point.
  run.seconds(2);
  EXPECT_EQ(run.result().totalStages, 1) << "the dying wolf still counts";
  run.seconds(1);
  EXPECT_EQ(run.result().totalStages, 0);
  EXPECT_TRUE(run.result().Complt);
}

TEST(WolfTest, BittenToNothingThePlayerIsGoneAndTheHuntIsLost) {
  WolfRun run(3);
  // Long enough for the whole fight: the wolf needs well under a second to come within range, and
  // ten bites of 10 at 1.2 s apart take about 12 s.
  run.seconds(15);
  // The player object itself has been removed, so hitpoints() can no longer be asked here; the
  // loss is read from the gauge and the result screen.
  EXPECT_EQ(run.t.world->findWithTag("Player"), nullptr);
  EXPECT_LT(run.result().healthR.width, 0);
  EXPECT_TRUE(run.result().GameOver);
  EXPECT_FALSE(run.result().Complt);
}

}  // namespace
}  // namespace game
