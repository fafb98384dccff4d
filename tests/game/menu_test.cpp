// The menu scene as it ships: the controller's panels and commands, the camera over the regions, and
// the lock display over the 24 level buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/menu/cam_rotate.h"
#include "game/menu/menu_manager.h"
#include "game/menu/ui_manager.h"
#include "tests/game/shipped_scenes.h"

namespace game {
namespace {

using hunt::Vec3;
using testing::ShippedBuild;

constexpr const char* kHunting = "Canvas/LevelSelection/HuntingStart";
// In region order: index 0 to 3 here matches SwapeLevels 1 to 4 and the level blocks 1-6, 7-12,
// 13-18 and 19-24. The path helper for the level buttons indexes this array, so the order must not
// change.
const char* const kRegionPanels[] = {"Jungle-Levels", "Desert-Levels", "Mountain-Levels", "Snow-Levels"};

class MenuTest : public ::testing::Test {
 protected:
  // Starts the shipped build on a scene and runs one frame, so the tests look at a menu that has
  // already started. The hook is for state that must be in place before the scene starts, such as
  // the IsNextbtn flag, which decides which page the menu opens on.
  void open(const std::string& scene = "menu", const std::function<void(hunt::World&)>& beforeScene = nullptr) {
    b.startOn(scene, beforeScene);
    b.t.frames(1);
  }
  MenuManager& menu() { return b.on<MenuManager>("MenuManager"); }
  CamRotate& camera() { return b.on<CamRotate>("Main Camera"); }
  hunt::Transform& cameraAt() { return b.named("Main Camera").transform(); }
  // Takes a full path because short names repeat in the menu: there is a Back under both
  // HuntingStart and Buttons-scene. The result tells whether the button accepted the click.
  bool clickPath(const std::string& path) { return b.t.component<hunt::Button>(path).click(); }
  int clicks() { return static_cast<int>(b.on<hunt::AudioSource>("MenuManager").oneShots().size()); }
  // Joins the names of the active panels with spaces, so comparing with a single name also fails
  // when two panels are active at once. It reads the panel's own flag, which stays true when a
  // parent such as HuntingStart is hidden.
  std::string regionShown() {
    std::string shown;
    for (const char* panel : kRegionPanels)
      if (b.activeSelf(panel)) shown += std::string(shown.empty() ? "" : " ") + panel;
    return shown;
  }

  ShippedBuild b;
};

// ------------------------------------------------------------------------------------------------
// The region selection, from the controller's arrows and the camera's buttons
// ------------------------------------------------------------------------------------------------

TEST_F(MenuTest, RegionCommandsOfTheControllerKeepBoundsAndTheCamerasDoNot) {
  // SwapeLevels is set to before, one command runs, and the result must be after.
  struct Case {
    bool onCamera;
    const char* command;
    int before, after;
  };
  // The controller's arrows stop at 1 and 4, while the camera's run on to 0 and 5. SwapeCamPos
  // wraps at exactly 4: 4 becomes 1, but 5 becomes 6. The region commands set their number
  // whatever was there before, even from 9 or -2.
  const Case cases[] = {
      {false, "NextLevel", 4, 4}, {false, "NextLevel", 0, 1},   {false, "NextLevel", 2, 3},
      {false, "PrevLevel", 1, 1}, {false, "PrevLevel", 5, 4},   {false, "PrevLevel", 3, 2},
      {false, "JungleLevels", 3, 1}, {false, "DesertLevels", 0, 2}, {false, "MountainLevels", 0, 3},
      {false, "SnowLevels", 0, 4},
      {true, "NextLevel", 4, 5},  {true, "PrevLevel", 1, 0},    {true, "SwapeCamPos", 1, 2},
      {true, "SwapeCamPos", 4, 1}, {true, "SwapeCamPos", 0, 1}, {true, "SwapeCamPos", 5, 6},
      {true, "Jungle", 4, 1},     {true, "Desert", 0, 2},       {true, "Mountain", 9, 3},
      {true, "Snow", -2, 4},
  };
  open();
  for (const Case& c : cases) {
    menu().SwapeLevels = c.before;
    // No frame runs before the check, so the command alone accounts for the change. The cast gives
    // both arms of the conditional a common type, which two unrelated component classes lack.
    b.run(c.onCamera ? static_cast<hunt::Component&>(camera()) : menu(), c.command);
    EXPECT_EQ(menu().SwapeLevels, c.after) << (c.onCamera ? "CamRotate." : "MenuManager.") << c.command
                                           << " from " << c.before;
  }
}

TEST_F(MenuTest, TheSelectedRegionsPanelShowsAndAnythingElseFreezesThem) {
  open();
  // Play and then Hunt lead to the hunting start, which holds the buttons used below and begins at
  // region 1, the Jungle.
  clickPath("Canvas/MainMenu/Play");
  clickPath("Canvas/LevelSelection/Buttons-scene/Hunt");
  struct Step {
    const char* button;  // under the hunting start
    const char* shown;
  };
  // From 1, SwapeLevels goes 2, 3, 4, stays at 4, jumps to 2, drops to 1, stays at 1, and the swap
  // button moves it to 2. The repeated Next and Prev check both ends through the real buttons.
  const Step steps[] = {{"Next", "Desert-Levels"}, {"Next", "Mountain-Levels"}, {"Next", "Snow-Levels"},
                        {"Next", "Snow-Levels"},   {"Button-Desert", "Desert-Levels"}, {"Prev", "Jungle-Levels"},
                        {"Prev", "Jungle-Levels"}, {"Button-Swap", "Desert-Levels"}};
  for (const Step& s : steps) {
    ASSERT_TRUE(clickPath(std::string(kHunting) + "/" + s.button)) << s.button << " is not clickable";
    // The buttons change a number and the panels follow it, so a frame has to pass before they are
    // read.
    b.t.frames(1);
    EXPECT_EQ(regionShown(), s.shown) << "after " << s.button;
  }
  // Back from the hunting start: SwapeLevels 5 freezes the last region panel.
  clickPath(std::string(kHunting) + "/Back");
  // Several frames rather than one, to show that the value 5 keeps the last panel active and does
  // not merely delay a change.
  b.t.frames(3);
  EXPECT_EQ(menu().SwapeLevels, 5);
  EXPECT_FALSE(b.shown("HuntingStart")) << "the scene's Back button hides the hunting start";
  EXPECT_EQ(regionShown(), "Desert-Levels") << "the region panel shown last stays active";
  EXPECT_TRUE(b.shown("Buttons-scene"));
  menu().MountainLevels();
  b.t.frames(1);
  EXPECT_EQ(regionShown(), "Mountain-Levels") << "a region command takes over again";
}

// The region buttons as the painter gets them: the one whose levels are shown is lit and no other,
// however the region was chosen (its button, the arrows, Turn), while the selection is frozen (the
// camera's own Next runs past the last region), and when a won hunt's Next opens the menu.
TEST_F(MenuTest, TheButtonOfTheRegionShownIsLitAndNoOther) {
  // One of button and cameraCommand is set in a step and the other is null; the loop picks the way
  // to act by testing button.
  struct Step {
    const char* button;         // under the hunting start, or
    const char* cameraCommand;  // a command of the menu camera
    const char* lit;
  };
  // From 1, SwapeLevels goes to 2, then 4, then 5 by the camera's unbounded Next, where Snow stays
  // lit. The first Prev brings 5 back to 4, still Snow, and the second reaches 3, Mountain. Then
  // come 1 and 2.
  const Step steps[] = {{"Next", nullptr, "Desert"},          {"Button-Snow", nullptr, "Snow"},
                        {nullptr, "NextLevel", "Snow"},       {"Prev", nullptr, "Snow"},
                        {"Prev", nullptr, "Mountain"},        {"Button-Jungle", nullptr, "Jungle"},
                        {"Button-Swap", nullptr, "Desert"}};
  // How bright a region button's face is drawn: the mean of its colour, weighted by its opacity.
  auto brightness = [&](const std::string& region) {
    // Draws are matched to the button by address, and the first one of zero thickness counts as
    // its face. A white face at opacity 0.5 gives a brightness of 0.5.
    const hunt::Button* tab = &b.on<hunt::Button>("Button-" + region);
    for (const hunt::Draw2D& d : hunt::frameViewOf(*b.t.world).current(*b.t.world).draws())
      if (d.button.get() == tab && d.thickness == 0) return (d.color.r + d.color.g + d.color.b) / 3 * d.color.a;
    // Records a failure without stopping the test, so the lambda still has to return a number.
    ADD_FAILURE() << "the " << region << " button is not drawn";
    return 0.0f;
  };
  // Compares the lit button with the other three instead of with fixed colours, so the palette can
  // change as long as a gap of more than 0.25 remains.
  auto expectLit = [&](const std::string& lit, const std::string& after) {
    for (const char* region : {"Jungle", "Desert", "Mountain", "Snow"}) {
      if (region == lit) continue;
      EXPECT_GT(brightness(lit), brightness(region) + 0.25f) << lit << " should stand out from " << region << " after " << after;
    }
  };
  open();
  clickPath("Canvas/MainMenu/Play");
  clickPath("Canvas/LevelSelection/Buttons-scene/Hunt");
  b.t.frames(1);
  expectLit("Jungle", "Hunt");
  for (const Step& s : steps) {
    if (s.button)
      ASSERT_TRUE(clickPath(std::string(kHunting) + "/" + s.button)) << s.button;
    else
      b.run(camera(), s.cameraCommand);
    b.t.frames(1);
    expectLit(s.lit, s.button ? s.button : s.cameraCommand);
  }
  // The flag goes in through the hook because the menu reads it while starting; setting it after
  // open would be too late to choose the page.
  open("menu", [](hunt::World& w) { MenuManager::statics(w).IsNextbtn = true; });
  expectLit("Jungle", "the menu opened by Next");
}

// ------------------------------------------------------------------------------------------------
// Pages, sounds, ads, store pages
// ------------------------------------------------------------------------------------------------

TEST_F(MenuTest, ThePagesOfTheMenuFollowItsButtons) {
  open();
  EXPECT_TRUE(b.shown("MainMenu"));
  EXPECT_FALSE(b.shown("LevelSelection"));
  ASSERT_TRUE(clickPath("Canvas/MainMenu/Play"));
  EXPECT_FALSE(b.shown("MainMenu"));
  EXPECT_TRUE(b.shown("LevelSelection"));
  EXPECT_FALSE(b.shown("HuntingStart"));
  // SceneSelection follows the page: 1 on the level selection, and 0 again after Back to the main
  // menu.
  EXPECT_EQ(MenuManager::statics(*b.t.world).SceneSelection, 1);

  ASSERT_TRUE(clickPath("Canvas/LevelSelection/Buttons-scene/Hunt"));
  EXPECT_TRUE(b.shown("HuntingStart"));
  EXPECT_FALSE(b.shown("Buttons-scene"));
  EXPECT_TRUE(MenuManager::statics(*b.t.world).Hunt);
  EXPECT_EQ(menu().SwapeLevels, 1) << "the hunting start opens on the Jungle";

  // Calling the method directly leaves out whatever else the scene attaches to the Back button.
  // That separates the controller's part, clearing Hunt, from the hiding of the panel, which the
  // click below brings.
  menu().BackFromHunt();
  EXPECT_FALSE(MenuManager::statics(*b.t.world).Hunt);
  EXPECT_TRUE(b.activeSelf("HuntingStart")) << "entered normally, the controller itself hides nothing";
  ASSERT_TRUE(clickPath(std::string(kHunting) + "/Back"));
  EXPECT_FALSE(b.shown("HuntingStart")) << "the scene's own wiring of Back hides the hunting start";
  EXPECT_TRUE(b.shown("Buttons-scene"));

  ASSERT_TRUE(clickPath("Canvas/LevelSelection/Buttons-scene/Back"));
  EXPECT_EQ(MenuManager::statics(*b.t.world).SceneSelection, 0);
  EXPECT_TRUE(b.shown("MainMenu"));

  ASSERT_TRUE(clickPath("Canvas/MainMenu/Exit"));
  EXPECT_TRUE(b.shown("Escape"));
  EXPECT_FALSE(b.shown("MainMenu"));
  ASSERT_TRUE(clickPath("Canvas/Escape/NO"));
  EXPECT_FALSE(b.shown("Escape"));
  EXPECT_TRUE(b.shown("MainMenu"));
  // Answering NO must leave the quit request unset; the second pass through Exit then shows that
  // Yes sets it.
  EXPECT_FALSE(b.t.world->quitRequested());
  ASSERT_TRUE(clickPath("Canvas/MainMenu/Exit"));
  ASSERT_TRUE(clickPath("Canvas/Escape/Yes"));
  EXPECT_TRUE(b.t.world->quitRequested());
}

TEST_F(MenuTest, MostCommandsClickAndAskForAnAd) {
  // What one command should add: a click on the menu's audio source or none, then the number of
  // interstitials and of videos shown.
  struct Case {
    const char* command;
    bool clicks;
    int interstitials, videos;
  };
  const Case cases[] = {
      {"Play", true, 1, 0},       {"BackMenu", true, 0, 1},    {"NextLevel", true, 0, 0},
      {"PrevLevel", true, 0, 0},  {"GorForHunt", true, 1, 0},  {"BackFromHunt", true, 0, 1},
      {"exit", true, 0, 1},       {"NO", true, 0, 0},          {"MusicOnn", true, 0, 0},
      {"MusicOfff", true, 0, 0},  {"Rate", true, 0, 0},        {"MORE", true, 0, 0},
      {"Mennu", true, 0, 1},      {"GunShow", false, 0, 1},    {"StoreApps", false, 0, 0},
      {"o", false, 0, 0},         {"Sound", false, 0, 0},      {"JungleLevels", false, 0, 0},
      {"SnowLevels", false, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh build for each command, since many of them change pages or ask for a scene load that
    // would affect the next case.
    ShippedBuild fresh;
    fresh.startOn("menu");
    // Both ad sources are given something to show, so a request turns into a counted showing.
    // Without that, the expected ones could not be told from commands that ask for nothing.
    fresh.t.ads().admob.fill = true;
    fresh.t.ads().video.ready = true;
    fresh.t.frames(1);
    auto& source = fresh.on<hunt::AudioSource>("MenuManager");
    // The counters are read after the first frame and compared as differences, so anything the
    // menu's own start plays or shows is left out.
    const size_t clicksBefore = source.oneShots().size();
    const int interstitialsBefore = fresh.t.ads().admob.shown;
    const int videosBefore = fresh.t.ads().video.shown;
    fresh.run(fresh.on<MenuManager>("MenuManager"), c.command);
    EXPECT_EQ(source.oneShots().size() - clicksBefore, c.clicks ? 1u : 0u) << c.command << " click";
    EXPECT_EQ(fresh.t.ads().admob.shown - interstitialsBefore, c.interstitials) << c.command << " interstitial";
    EXPECT_EQ(fresh.t.ads().video.shown - videosBefore, c.videos) << c.command << " video";
  }
}

TEST_F(MenuTest, MusicButtonsSwapAndSetTheVolumeWithoutTouchingTheMusicKey) {
  open();
  // The music and the button clicks share this one source, so setting its volume to 0 affects more
  // than the music.
  auto& music = b.on<hunt::AudioSource>("MenuManager");
  EXPECT_TRUE(music.isPlaying()) << "the menu music plays from the start";
  ASSERT_TRUE(b.click("SoundON"));
  EXPECT_FLOAT_EQ(music.volume, 0);
  EXPECT_TRUE(b.activeSelf("SoundOFF"));
  EXPECT_FALSE(b.activeSelf("SoundON"));
  ASSERT_TRUE(b.click("SoundOFF"));
  EXPECT_FLOAT_EQ(music.volume, 1);
  EXPECT_FALSE(b.activeSelf("SoundOFF"));
  EXPECT_TRUE(b.activeSelf("SoundON"));
  // An unset key reads as an empty string, so this shows that neither button wrote MusicOn. The
  // save count of 0 shows that nothing was stored either.
  EXPECT_EQ(b.t.prefs.getString("MusicOn"), "");
  EXPECT_EQ(b.t.prefs.saveCount(), 0);
}

TEST_F(MenuTest, SoundTogglesOnlyATrueOrFalseSwitch) {
  struct Case {
    const char* before;
    const char* after;
    int saves;
  };
  // The comparison is exact, capitals included: "true" is neither of the two known words, so it
  // stays and nothing is saved.
  const Case cases[] = {{"True", "False", 1}, {"False", "True", 1}, {"", "", 0}, {"true", "true", 0}};
  for (const Case& c : cases) {
    ShippedBuild fresh;
    // An empty before means the key is not written at all, which covers a player who has no stored
    // setting.
    if (*c.before) fresh.t.prefs.setString("SoundOn", c.before);
    fresh.startOn("menu");
    fresh.t.frames(1);
    ASSERT_TRUE(fresh.click("Sound"));
    EXPECT_EQ(fresh.t.prefs.getString("SoundOn"), c.after) << "from \"" << c.before << "\"";
    EXPECT_EQ(fresh.t.prefs.saveCount(), c.saves) << "from \"" << c.before << "\"";
  }
}

TEST_F(MenuTest, StoreButtonsOpenTheirPages) {
  open();
  // The expected addresses are built from the build's own settings, so the test holds for
  // whichever store base and package the build names.
  const std::string store = b.t.build.storeBase;
  ASSERT_TRUE(b.click("Rate"));
  EXPECT_EQ(b.t.world->lastUrl(), store + "/store/apps/details?id=" + b.t.build.packageId);
  ASSERT_TRUE(b.click("Store"));
  EXPECT_EQ(b.t.world->lastUrl(), store + "/store/apps/developer?id=Orvell+Games");
  b.t.world->openUrl(store + "/elsewhere");  // any other store page, so the next check sees More open its own
  ASSERT_TRUE(b.click("More"));
  EXPECT_EQ(b.t.world->lastUrl(), store + "/store/apps/developer?id=Orvell+Games");
}

TEST_F(MenuTest, SceneCommandsLoadAtTheEndOfTheFrameAfterTheirLastStep) {
  open();
  // The load is only requested here. The rest of GunShow still runs on the living menu, which is
  // why GunChange can be seen active before the frame ends.
  menu().GunShow();
  EXPECT_TRUE(b.shown("GunChange")) << "GunShow activates GunChange after asking for the showroom";
  EXPECT_EQ(b.t.world->sceneName(), "menu");
  b.t.frames(1);
  EXPECT_EQ(b.t.world->sceneName(), "GunStore");

  // Unlike the commands, this call switches scenes at once, so the second half starts from a new
  // menu.
  ASSERT_TRUE(b.t.world->loadSceneNow("menu"));
  b.t.frames(1);
  // Set once the menu has started, so it does not alter this entry; its purpose is to let the
  // check see Mennu clear it.
  MenuManager::statics(*b.t.world).IsNextbtn = true;
  // Opens the Escape panel to leave a mark on this instance of the menu. When the panel is hidden
  // after the load, the scene really was rebuilt and not just kept.
  clickPath("Canvas/MainMenu/Exit");
  menu().Mennu();
  EXPECT_FALSE(MenuManager::statics(*b.t.world).IsNextbtn);
  EXPECT_TRUE(b.shown("MainMenu")) << "Mennu activates the main menu after asking for the load";
  b.t.frames(1);
  EXPECT_EQ(b.t.world->sceneName(), "menu");
  EXPECT_FALSE(b.shown("Escape")) << "the menu came back from its start";
}

// ------------------------------------------------------------------------------------------------
// Entering the menu
// ------------------------------------------------------------------------------------------------

TEST_F(MenuTest, EnteredNormallyTheMenuKeepsTheScenesPanelsAndWritesNothing) {
  // A word that is neither "True" nor "False" shows up any rewriting: a menu that set a default on
  // entry would replace it.
  b.t.prefs.setString("SoundOn", "maybe");
  open();
  EXPECT_TRUE(b.shown("MainMenu"));
  EXPECT_FALSE(b.shown("LevelSelection"));
  EXPECT_EQ(b.t.prefs.getString("SoundOn"), "maybe");
  // The lock display does write level1, as the next check shows, but without saving, so the count
  // stays at 0.
  EXPECT_EQ(b.t.prefs.saveCount(), 0);
  EXPECT_EQ(b.t.prefs.getString("level1"), "unlocked") << "the lock display writes level 1";
  menu().BackFromHunt();
  EXPECT_EQ(menu().SwapeLevels, 5);
}

TEST_F(MenuTest, EnteredThroughNextTheMenuOpensOnLevelSelection) {
  // An odd SoundOn and a valid MusicOn show the two rules side by side: the sound switch is reset
  // to "True", while a "False" for the music is kept.
  b.t.prefs.setString("SoundOn", "maybe");
  b.t.prefs.setString("MusicOn", "False");
  open("menu", [](hunt::World& w) { MenuManager::statics(w).IsNextbtn = true; });
  EXPECT_FALSE(b.shown("MainMenu"));
  EXPECT_TRUE(b.shown("LevelSelection"));
  EXPECT_FALSE(b.shown("Buttons-scene"));
  EXPECT_TRUE(b.shown("HuntingStart"));
  EXPECT_EQ(b.t.prefs.getString("SoundOn"), "True");
  EXPECT_EQ(b.t.prefs.getString("MusicOn"), "False");
  // The setString calls above do not count as saves, so both come from the menu's start.
  EXPECT_EQ(b.t.prefs.saveCount(), 2) << "saved after each switch";
  EXPECT_EQ(menu().type()->field("togle")->text(menu()), "1");
  EXPECT_TRUE(b.t.diagnostics.empty()) << "the shipped menu lacks " << b.t.diagnostics.front();

  // On a normal entry the same call leaves HuntingStart active. Here the controller holds the
  // panel and hides it itself, with no button wiring involved.
  menu().BackFromHunt();
  EXPECT_FALSE(b.shown("HuntingStart")) << "HuntStart was looked up on the way in, so it goes";
  // exit followed by NO is a round trip through the Escape panel, and NO has to activate the main
  // menu, which was hidden on this entry.
  menu().exit();
  menu().NO();
  EXPECT_TRUE(b.shown("MainMenu")) << "Menu still names the main menu after the look-ups";
  EXPECT_TRUE(MenuManager::statics(*b.t.world).IsNextbtn) << "only Mennu clears the flag";
}

TEST_F(MenuTest, AMissingPanelIsSaidOnceAndTheMenuKeepsWorking) {
  ShippedBuild fresh;
  std::string scene = testing::shippedScene("menu");
  // The Desert panel loses its reference: the scene names nothing there.
  const std::string field = "\"Desert\": \"Canvas/LevelSelection/HuntingStart/Desert-Levels\"";
  size_t at = scene.find(field);
  // Stops the test if the scene text no longer holds this exact field. Going on with npos would
  // make replace throw, and a scene left unedited would test nothing.
  ASSERT_NE(at, std::string::npos);
  scene.replace(at, field.size(), "\"Desert\": null");
  // Registered under the shipped name before the start, so the build opens the edited scene.
  fresh.t.assets->addScene("menu", scene);
  fresh.startOn("menu");
  fresh.t.frames(1);
  auto& m = fresh.on<MenuManager>("MenuManager");
  // Region 2 is entered three times for three frames each, so the missing panel is wanted in nine
  // frames, with visits to other regions in between. One message in total shows that leaving and
  // returning does not repeat it.
  for (int region : {2, 1, 2, 3, 2}) {
    m.SwapeLevels = region;
    fresh.t.frames(3);
  }
  // With region 2 selected, the other panels must still be hidden although the panel to show is
  // missing.
  EXPECT_TRUE(fresh.activeSelf("Jungle-Levels") == false && fresh.activeSelf("Mountain-Levels") == false);
  int said = 0;
  // Each matching line adds 1, because the comparison converts to 0 or 1. Other diagnostics are
  // ignored.
  for (const std::string& d : fresh.t.diagnostics) said += d.find("Desert") != std::string::npos;
  EXPECT_EQ(said, 1) << "the missing panel is said once, not every frame";
  m.Play();
  EXPECT_TRUE(fresh.shown("LevelSelection")) << "the rest of the menu works";
}

// ------------------------------------------------------------------------------------------------
// The lock display
// ------------------------------------------------------------------------------------------------

std::string levelButtonPath(int level) {
  // Level 14 gives region index 13/6 = 2 and number 13%6+1 = 2, so the path ends in
  // "Mountain-Levels/MLevel2". Levels count from 1 to 24; anything above would index past the four
  // regions.
  const char letters[] = "JDMS";
  const int region = (level - 1) / 6;
  return std::string(kHunting) + "/" + kRegionPanels[region] + "/" + letters[region] + "Level" +
         std::to_string((level - 1) % 6 + 1);
}
// A lock sits beside its button under a matching name: ".../JLevel1" becomes ".../JLock1".
std::string lockPath(int level) {
  std::string path = levelButtonPath(level);
  // Searches from the end because "Level" also occurs in LevelSelection and in the panel names;
  // replacing the first match would break the path.
  return path.replace(path.rfind("Level"), 5, "Lock");
}

TEST_F(MenuTest, OnlyUnlockedLevelsAreClickableAndLoseTheirLock) {
  // keys are the preferences stored before the start, and open lists the levels that must then be
  // clickable, with all others locked.
  struct Case {
    std::vector<std::pair<const char*, const char*>> keys;
    std::vector<int> open;
  };
  // Level 1 is in every open list, even when its key says "locked". The other levels each depend
  // on their own key, so level 9 can be open while 2 to 8 are not.
  const Case cases[] = {
      {{}, {1}},                                        // a fresh installation
      {{{"level21", "unlocked"}}, {1, 21}},             // level 20 completed
      {{{"level2", "Unlocked"}}, {1}},                  // the word must match exactly
      {{{"level9", "unlocked"}}, {1, 9}},               // not contiguous
      {{{"level1", "locked"}, {"level24", "unlocked"}}, {1, 24}},
  };
  for (const Case& c : cases) {
    ShippedBuild fresh;
    std::string keys;
    for (auto [key, value] : c.keys) {
      fresh.t.prefs.setString(key, value);
      keys += std::string(key) + "=" + value + " ";
    }
    fresh.startOn("menu");
    fresh.t.frames(1);
    for (int level = 1; level <= 24; ++level) {
      const bool open = std::find(c.open.begin(), c.open.end(), level) != c.open.end();
      EXPECT_EQ(fresh.t.component<hunt::Button>(levelButtonPath(level)).interactable, open)
          << "with " << keys << "level " << level << (open ? " is not clickable" : " is clickable");
      // The lock must be the exact opposite of the button, so a level can neither be clickable
      // under a lock nor blocked without one.
      EXPECT_EQ(fresh.t.object(lockPath(level)).activeSelf(), !open)
          << "with " << keys << "the lock of level " << level;
    }
    EXPECT_EQ(fresh.t.prefs.saveCount(), 0) << "the lock display saves nothing";
  }
}

TEST_F(MenuTest, AShortLockArrayIsSaidOnceAndTheLevelsItHoldsStillUnlock) {
  ShippedBuild fresh;
  // Two buttons but one lock, where 24 are wanted. Both buttons start out not clickable, so a true
  // value later can only come from the display.
  fresh.t.addScene("Short", R"({"objects": [
    {"name": "Display", "components": [{"type": "UIManager", "fields": {
      "levelButtons": ["B1", "B2"], "lckedImage": ["L1"]}}]},
    {"name": "B1", "components": [{"type": "Button", "fields": {"interactable": false}}]},
    {"name": "B2", "components": [{"type": "Button", "fields": {"interactable": false}}]},
    {"name": "L1"}]})");
  // Level 2 has a button but no lock entry, so it tests that the shorter array does not stop the
  // unlocking.
  fresh.t.prefs.setString("level2", "unlocked");
  fresh.startOn("Short");
  // A second frame would reveal a message repeated per frame; the exact count of two below rules
  // that out.
  fresh.t.frames(2);
  EXPECT_TRUE(fresh.t.component<hunt::Button>("B1").interactable);
  EXPECT_TRUE(fresh.t.component<hunt::Button>("B2").interactable);
  EXPECT_FALSE(fresh.t.object("L1").activeSelf());
  // Has to be an ASSERT, since the checks after it index the list directly.
  ASSERT_EQ(fresh.t.diagnostics.size(), 2u);
  EXPECT_NE(fresh.t.diagnostics[0].find("levelButtons holds 2 entries, wants 24"), std::string::npos)
      << fresh.t.diagnostics[0];
  EXPECT_NE(fresh.t.diagnostics[1].find("lckedImage holds 1 entries"), std::string::npos) << fresh.t.diagnostics[1];
}

// ------------------------------------------------------------------------------------------------
// The camera
// ------------------------------------------------------------------------------------------------

Vec3 at(ShippedBuild& b, const char* name) { return b.named(name).transform().position(); }

// The heading of p around centre in degrees, ignoring height: 0 along +z and 90 along +x. The
// result lies between -180 and 180, so the difference of two headings may need wrapping.
float yawAround(Vec3 p, Vec3 centre) { return std::atan2(p.x - centre.x, p.z - centre.z) * 180 / 3.14159265f; }

TEST_F(MenuTest, TheCameraTakesItsPointsWhenItStarts) {
  open();
  CamRotate& c = camera();
  EXPECT_FLOAT_EQ(c.Speed, 5.1f);
  // The numbers are crossed: target2 is CamP3 and target3 is CamP2. Comparing addresses shows that
  // the field holds that very object, not one with an equal name.
  EXPECT_EQ(c.target2.get(), &b.named("CamP3"));
  EXPECT_EQ(c.target3.get(), &b.named("CamP2"));
  EXPECT_EQ(c.JunglePos.get(), &b.named("JunglePos"));
  EXPECT_EQ(c.DesertPos.get(), &b.named("DesertPos"));
  EXPECT_EQ(c.MountainPos.get(), &b.named("MountainPoint")) << "with a DesertPos, MountainPos keeps the editor's";
}

TEST_F(MenuTest, WithBothTravelPointsOnlyTheDesertIsReplaced) {
  // The flags say which travel points exist in the scene; the two strings are the names the fields
  // should hold after the start.
  struct Case {
    bool desert, mountain;
    const char* desertField;
    const char* mountainField;
  };
  // MountainPos is looked up only when there is no DesertPos, so with both present it keeps its
  // earlier value. With neither, both fields stay as the scene set them.
  const Case cases[] = {{true, true, "DesertPos", "Editor"}, {false, true, "Editor", "MountainPos"},
                        {false, false, "Editor", "Editor"}};
  for (const Case& c : cases) {
    ShippedBuild fresh;
    // The object called Editor stands for a reference set in the scene, so a field's name shows
    // whether the start replaced it.
    std::string objects = R"({"name": "MenuManager", "components": [{"type": "MenuManager"}]},
      {"name": "Editor"}, {"name": "CamP2"}, {"name": "CamP3"}, {"name": "JunglePos"},
      {"name": "Cam", "components": [{"type": "CamRotate", "fields": {
        "DesertPos": "Editor", "MountainPos": "Editor", "target1": "Editor"}}]})";
    if (c.desert) objects += R"(, {"name": "DesertPos"})";
    if (c.mountain) objects += R"(, {"name": "MountainPos"})";
    fresh.t.addScene("Points", "{\"objects\": [" + objects + "]}");
    fresh.startOn("Points");
    fresh.t.frames(1);
    auto& cam = fresh.on<CamRotate>("Cam");
    EXPECT_EQ(cam.DesertPos->name(), c.desertField);
    EXPECT_EQ(cam.MountainPos->name(), c.mountainField);
  }
}

TEST_F(MenuTest, TheCameraApproachesEachRegionsPointExponentially) {
  struct Region {
    int swape;
    const char* point;
  };
  // Regions 3 and 4 travel to MountainPoint and SnowPoint, the references the shipped scene
  // supplies.
  const Region regions[] = {{1, "JunglePos"}, {2, "DesertPos"}, {3, "MountainPoint"}, {4, "SnowPoint"}};
  const double dt = 1.0 / 60;
  for (const Region& r : regions) {
    ShippedBuild fresh;
    fresh.startOn("menu");
    fresh.t.frames(1);
    auto& cam = fresh.on<CamRotate>("Main Camera");
    // A turning camera would also change its distance to the point, so the orbit is switched off.
    cam.Speed = 0;  // the travel alone
    fresh.on<MenuManager>("MenuManager").SwapeLevels = r.swape;
    const Vec3 point = at(fresh, r.point);
    float distance = (fresh.named("Main Camera").transform().position() - point).length();
    for (int frame = 0; frame < 30; ++frame) {
      fresh.t.frames(1, dt);
      const float now = (fresh.named("Main Camera").transform().position() - point).length();
      // Each frame covers dt * 5.5 of what is left. At 1/60 s that is about 0.092, so a distance
      // of 10 shrinks to about 9.08 and then 8.25. The tolerance has a relative part and a small
      // fixed part for when the camera is close.
      EXPECT_NEAR(now, distance * (1 - dt * 5.5), 1e-3 * distance + 1e-4) << r.point << " frame " << frame;
      // The next expectation starts from the measured distance, so rounding errors do not add up
      // over the 30 frames.
      distance = now;
    }
  }
}

// Assigning a field requires a resolver for object references. A plain number has none to resolve,
// so this one finds nothing.
struct NoRefs : hunt::RefResolver {
  hunt::SceneObject* resolveObject(std::string_view) const override { return nullptr; }
};
// Sets a field by name through the component's type information. A failed ASSERT returns from this
// helper alone; the calling test goes on with the old value.
void setNumber(hunt::Component& c, const char* field, double value) {
  std::string error;
  ASSERT_TRUE(c.type()->field(field)->assign(c, hunt::DataValue{value}, NoRefs{}, error)) << error;
}

TEST_F(MenuTest, TheCameraCirclesItsTargetAtFivePointOneDegreesASecond) {
  open();
  // With smooth at 0 the camera does not travel to the region's point, so its change of position
  // comes from the circling alone.
  setNumber(camera(), "smooth", 0);  // the orbit alone
  menu().SwapeLevels = 1;
  const Vec3 centre = at(b, "CamP2");
  // At 1/30 s a frame should turn the camera by 5.1/30 = 0.17 degrees.
  const double dt = 1.0 / 30;
  Vec3 before = cameraAt().position();
  for (int frame = 0; frame < 30; ++frame) {
    b.t.frames(1, dt);
    const Vec3 now = cameraAt().position();
    float turned = yawAround(now, centre) - yawAround(before, centre);
    // Wraps the jump where the heading passes 180. From 179.9 to -179.93 the plain difference is
    // -359.83, which becomes 0.17.
    turned = std::remainder(turned, 360.0f);
    // The absolute value leaves the direction of the circling open; only the amount is checked.
    EXPECT_NEAR(std::abs(turned), 5.1 * dt, 1e-3) << "frame " << frame;
    EXPECT_NEAR(now.y, before.y, 1e-3) << "the orbit is about the vertical axis";
    // The flat distance to the centre must hold from frame to frame, or the path would be a
    // spiral.
    EXPECT_NEAR((Vec3{now.x, 0, now.z} - Vec3{centre.x, 0, centre.z}).length(),
                (Vec3{before.x, 0, before.z} - Vec3{centre.x, 0, centre.z}).length(), 1e-2);
    // A dot product of 1 between two unit vectors means they point the same way, so the camera
    // turns to face the centre as it moves.
    const Vec3 towards = (centre - now).normalized();
    EXPECT_NEAR(hunt::dot(cameraAt().forward(), towards), 1, 1e-4) << "the camera watches its target";
    before = now;
  }
}

TEST_F(MenuTest, AFrameOfOneOverFivePointFiveSecondsLandsOnTheTravelPoint) {
  // These times give steps of 1, 1.375 and 5.5 times the remaining distance. All must end on the
  // point, so the step is limited to the whole distance; unlimited, the last would overshoot by
  // 4.5 times the distance.
  for (double frameTime : {1 / 5.5, 0.25, 1.0}) {
    ShippedBuild fresh;
    fresh.startOn("menu");
    fresh.t.frames(1);
    auto& cam = fresh.on<CamRotate>("Main Camera");
    cam.Speed = 0;
    fresh.on<MenuManager>("MenuManager").SwapeLevels = 2;
    fresh.t.frames(1, frameTime);
    const Vec3 off = fresh.named("Main Camera").transform().position() - at(fresh, "DesertPos");
    EXPECT_LT(off.length(), 1e-3) << "frame time " << frameTime;
  }
}

TEST_F(MenuTest, OutsideOneToFourTheCameraStandsStill) {
  // The values next to the range, 0 and 5, and one further on each side. 5 matters in play,
  // because BackFromHunt leaves it there.
  for (int swape : {0, 5, -1, 6}) {
    ShippedBuild fresh;
    fresh.startOn("menu");
    fresh.t.frames(1);
    fresh.on<MenuManager>("MenuManager").SwapeLevels = swape;
    hunt::Transform& cam = fresh.named("Main Camera").transform();
    const Vec3 before = cam.position();
    const hunt::Quat turn = cam.rotation();
    fresh.t.frames(60);
    // Compared exactly, with no tolerance, since a camera that stands still should not pick up
    // even a rounding error in 60 frames.
    EXPECT_EQ(cam.position(), before) << "SwapeLevels " << swape;
    EXPECT_TRUE(cam.rotation() == turn) << "SwapeLevels " << swape;
  }
}

}  // namespace
}  // namespace game
