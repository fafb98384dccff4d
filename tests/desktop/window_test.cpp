// The window played as a person plays it, under a virtual X server with Mesa's software OpenGL: each
// test runs `hunt play` with a script and reads its screenshots pixel by pixel (no golden images).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "window_play.h"

namespace {

using namespace hunt_window_test;
namespace fs = std::filesystem;

TEST(Window, PlaysLevelOneFromTheSplashToTheNextPanel) {
  PLAY_OR_SKIP(run, "level1", scriptFile("window-level1.hunt"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("scene = menu 1\nscene = PlayGame 2"), std::string::npos) << "the menu did not start level 1:\n" << run.out;
  EXPECT_NE(run.out.find("count Enemy = 0"), std::string::npos) << "animals were left standing:\n" << run.out;
  EXPECT_TRUE(run.out.ends_with("scene = menu 1\n")) << "the Next button did not lead back to the menu:\n" << run.out;
  EXPECT_TRUE(std::regex_search(run.err, std::regex("frames [0-9]+, mean [0-9.]+ ms, p99 [0-9.]+ ms")))
      << "no frame-time report at quit:\n" << run.err;

  Image hud = run.shot("hunt-scope-down.png");
  ASSERT_EQ(hud.width, 1280);
  ASSERT_EQ(hud.height, 800);
  auto white = [](Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; };
  auto gold = [](Rgb p) { return p.r > 220 && p.g > 190 && p.b < 170; };
  EXPECT_GT(hud.count(540, 12, 200, 64, white), 150) << "no countdown text at the top of the hunt";
  EXPECT_GT(hud.count(120, 12, 160, 56, gold), 60) << "no count of animals left at the top left";
  // It reads "Left: 3" on one line: the caption before the number, nothing under them.
  EXPECT_GT(hud.count(120, 16, 84, 56, white), 60) << "no \"Left:\" before the count of animals";
  EXPECT_EQ(hud.count(120, 20, 84, 56, gold), 0) << "the count of animals stands where its caption belongs";
  EXPECT_LT(hud.count(120, 76, 200, 36, white), 10) << "text under the count of animals: the HUD reads on two lines";
  Rgb cross = textureColour("Crosshair");
  EXPECT_GT(hud.count(590, 350, 100, 100, [&](Rgb p) { return near(p, cross, 40); }), 60)
      << "no crosshair at the centre with the scope down";

  Image scope = run.shot("hunt-scope-up.png");
  Rgb rim = textureColour("ScopeView");
  for (auto [x, y] : {std::pair{8, 400}, std::pair{1271, 400}, std::pair{40, 120}, std::pair{640, 794}})
    EXPECT_TRUE(near(scope.at(x, y), rim, 60)) << "the scope picture's rim is missing at (" << x << ", " << y << ")";
  // The top bar stays clear of it: the countdown and the count read as with the scope down.
  EXPECT_GT(scope.count(540, 12, 200, 64, white), 150) << "the countdown is hidden with the scope up";
  EXPECT_GT(scope.count(120, 12, 160, 56, gold), 60) << "the count of animals is hidden with the scope up";
  // (While both pictures are missing they are the same placeholder, and this says nothing.) The
  // crosshair covers more than 60 pixels there; the animal and the ground seen through the scope can
  // carry a stray pixel or two of a like colour, depending on where the clock-driven frames left them.
  if (!near(cross, rim, 40)) {
    EXPECT_LT(scope.count(590, 350, 100, 100, [&](Rgb p) { return near(p, cross, 40); }), 12)
        << "the crosshair still shows with the scope up";
  }

  Image end = run.shot("level-complete.png");
  EXPECT_LT(end.meanLuminance(460, 380, 20, 120), 60) << "no dark Next panel in the middle at the end";
  EXPECT_GT(end.count(440, 215, 400, 70, gold), 200) << "the Next panel has no title";
  EXPECT_GT(end.count(490, 309, 300, 64, white), 100) << "the Next panel has no Next button";
}

// What a player sees of the hunt's feedback: the hint for a trigger pulled with the scope down, the
// hit marker over the scope picture, and the last ten seconds of the countdown in red.
TEST(Window, TheHuntShowsAHintAHitMarkerAndTheLastTenSeconds) {
  // The trigger held, the view put back on an animal every frame; each frame's 2D list is printed
  // (after a "scene" line) and its picture taken, so the frame in which a bullet struck is known.
  constexpr int kFrames = 10;
  std::string script = "set static GameMaster.LevelNo 1\nload PlayGame\nwait 0.5\npress Fire1\nframes 2\n"
                       "release Fire1\nframes 1\nscreenshot hint.png\ntap Fire3\nwait 1.5\npress Fire1\n";
  for (int i = 0; i < kFrames; ++i)
    script += "aim #Enemy\nframes 1\nprint scene\nprint draw\nscreenshot hit" + std::to_string(i) + ".png\n";
  script += "release Fire1\nset field @MasterChild MasterChild.Levelstime 9.6\nframes 2\nscreenshot last-ten.png\n";
  PLAY_OR_SKIP(run, "feedback", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto gold = [](Rgb p) { return p.r > 220 && p.g > 190 && p.b < 170; };
  EXPECT_GT(run.shot("hint.png").count(240, 610, 800, 48, gold), 300) << "no hint for a trigger pulled with the scope down";
  std::vector<std::string> frames;
  for (size_t at = run.out.find("scene = PlayGame 2\n"); at != std::string::npos;) {
    size_t next = run.out.find("scene = PlayGame 2\n", at + 1);
    frames.push_back(run.out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames)) << run.out;
  int hitFrame = -1;
  for (int i = 0; i < kFrames && hitFrame < 0; ++i)
    if (frames[static_cast<size_t>(i)].find("texture HitMarker") != std::string::npos) hitFrame = i;
  ASSERT_GE(hitFrame, 0) << "no bullet hit an animal in " << kFrames << " frames of aimed fire:\n" << run.out;
  auto marker = [](Rgb p) { return (p.r > 220 && p.g > 220 && p.b > 210) || (p.r > 220 && p.g < 110 && p.b < 90); };
  EXPECT_GT(run.shot("hit" + std::to_string(hitFrame) + ".png").count(596, 356, 88, 88, marker), 20)
      << "the hit marker is in the frame's list but not on screen";
  auto red = [](Rgb p) { return p.r > 200 && p.g < 120 && p.b < 110; };
  EXPECT_GT(run.shot("last-ten.png").count(540, 12, 200, 64, red), 150) << "the last ten seconds are not marked in red";
}

// A death as the player sees it through the scope: the kill flag goes up (as a killing hit raises it)
// and the animal falls over in steps, not in one frame, and lies there. Its outline is told from the
// ground by a picture of the same view taken once it has gone.
TEST(Window, AKilledAnimalFallsOverInStepsAndLiesThere) {
  PLAY_OR_SKIP(run, "death", R"(set static GameMaster.LevelNo 1
load PlayGame
wait 0.5
tap Fire3
wait 1.5
aim #Enemy
frames 1
screenshot standing.png
set field #Enemy DeathStag.Death true
frames 1
screenshot fall0.png
wait 0.1
screenshot fall1.png
wait 0.1
screenshot fall2.png
wait 0.1
screenshot fall3.png
wait 0.1
screenshot fall4.png
wait 0.1
screenshot fall5.png
wait 0.1
screenshot fall6.png
wait 0.6
screenshot fallen.png
wait 1
screenshot still-fallen.png
destroy #Enemy
frames 1
screenshot gone.png
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Image gone = run.shot("gone.png");
  ASSERT_FALSE(gone.empty());
  struct Outline {
    int top = 1 << 20, bottom = -1, pixels = 0;
    int height() const { return bottom - top; }
  };
  // The rows round the aim point where the picture differs from the empty view by three pixels or
  // more (the grass sways a pixel here and there).
  auto outline = [&](const std::string& name) {
    const Image shot = run.shot(name);
    Outline o;
    for (int y = 350; y < 430; ++y) {
      int row = 0;
      for (int x = 590; x < 690; ++x) row += near(shot.at(x, y), gone.at(x, y), 40) ? 0 : 1;
      o.pixels += row;
      if (row < 3) continue;
      o.top = std::min(o.top, y);
      o.bottom = std::max(o.bottom, y);
    }
    return o;
  };
  const Outline standing = outline("standing.png"), fallen = outline("fallen.png"), still = outline("still-fallen.png");
  ASSERT_GT(standing.pixels, 30) << "no animal at the aim point before it died";
  ASSERT_GT(standing.height(), 10);
  EXPECT_GT(fallen.pixels, 10) << "the body is gone instead of lying there";
  EXPECT_GE(fallen.top, standing.top + standing.height() / 3) << "it did not fall: its top is still at " << fallen.top;
  EXPECT_NEAR(still.top, fallen.top, 3) << "it did not stay lying";
  EXPECT_GT(still.pixels, 10) << "the body is gone a second after its fall";
  // Between standing and lying: at least one picture on the way down.
  int between = 0;
  for (const char* name : {"fall0.png", "fall1.png", "fall2.png", "fall3.png", "fall4.png", "fall5.png", "fall6.png"}) {
    const Outline o = outline(name);
    between += o.pixels > 10 && o.top > standing.top + 1 && o.top < fallen.top - 1;
  }
  EXPECT_GT(between, 0) << "no picture between standing (top " << standing.top << ") and lying (top " << fallen.top
                        << "): the fall is a flip";
}

TEST(Window, TheClassicHuntTurnsWithTheMouseAndFiresWithItsButton) {
  PLAY_OR_SKIP(run, "classic-mouse", R"(load 2
wait 1.5
print rotation Player
mouse move 300 0
frames 3
print rotation Player
print field Player/MainCamera/WeaponRoot/Weapon genericShooter.currentammo
mouse down left
wait 0.8
mouse up left
frames 2
print field Player/MainCamera/WeaponRoot/Weapon genericShooter.currentammo
)", "1280x800", "--build classic");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::smatch m;
  std::vector<std::string> yaws, ammo;
  std::string out = run.out;
  for (std::regex r("rotation Player = \\([^,]+, ([^,]+),"); std::regex_search(out, m, r); out = m.suffix()) yaws.push_back(m[1]);
  out = run.out;
  for (std::regex r("currentammo = ([0-9]+)"); std::regex_search(out, m, r); out = m.suffix()) ammo.push_back(m[1]);
  ASSERT_EQ(yaws.size(), 2u) << run.out;
  ASSERT_EQ(ammo.size(), 2u) << run.out;
  EXPECT_NE(yaws[0], yaws[1]) << "the mouse did not turn the classic hunt's view:\n" << run.out;
  EXPECT_LT(std::stoi(ammo[1]), std::stoi(ammo[0])) << "the left mouse button did not fire:\n" << run.out;
}

// The classic hunt's sights: the crosshair at the hip with the weapon's rounds, the scope picture
// through the raised sights (the weapon out of the eye's way), zoomed further by the wheel.
TEST(Window, TheClassicHuntShowsItsCrosshairRoundsAndAScopeTheWheelZooms) {
  PLAY_OR_SKIP(run, "classic-scope", R"(load 2
wait 1.5
screenshot hip.png
mouse down right
wait 1.2
screenshot scope.png
mouse wheel 3
wait 0.3
print field Player/MainCamera/WeaponRoot/Weapon genericShooter.aimFOV
mouse up right
)", "1280x800", "--build classic");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Image hip = run.shot("hip.png"), scope = run.shot("scope.png");
  Rgb cross = textureColour("Crosshair");
  EXPECT_GT(hip.count(590, 350, 100, 100, [&](Rgb p) { return near(p, cross, 40); }), 60) << "no crosshair at the hip";
  auto light = [](Rgb p) { return p.r > 225 && p.g > 215 && p.b > 170; };
  EXPECT_GT(hip.count(900, 724, 350, 56, light), 100) << "no weapon name and rounds at the bottom right";
  // The help box's lines keep their indents: the preset's name under the controls sits further in
  // than any line above it.
  struct Line {
    int top, left;
  };
  std::vector<Line> lines;
  bool inLine = false;
  for (int y = 20; y < 190; ++y) {
    int left = 1 << 20;
    for (int x = 20; x < 320; ++x)
      if (light(hip.at(x, y))) left = std::min(left, x);
    if (left == 1 << 20) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back({y, left});
    lines.back().left = std::min(lines.back().left, left);
    inLine = true;
  }
  ASSERT_GE(lines.size(), 8u) << "the help box's text is missing";
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_GE(lines.back().left, lines[i].left + 6) << "the last help line is not indented past the line at y " << lines[i].top;
  Rgb rim = textureColour("ScopeView");
  for (auto [x, y] : {std::pair{8, 400}, std::pair{1271, 400}, std::pair{640, 794}})
    EXPECT_TRUE(near(scope.at(x, y), rim, 60)) << "no scope picture's rim at (" << x << ", " << y << ")";
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.out, m, std::regex("aimFOV = ([0-9.]+)"))) << run.out;
  EXPECT_LT(std::stof(m[1]), 20.0f) << "the wheel did not zoom the scope in";
}

TEST(Window, AnAnimalInFrontOfTheCameraChangesThePixelsWhereItStands) {
  PLAY_OR_SKIP(run, "animal", R"(set static GameMaster.LevelNo 1
load PlayGame
wait 0.3
tap Fire3
wait 1.5
aim #Enemy
frames 1
screenshot with.png
destroy #Enemy
destroy #Enemy
destroy #Enemy
frames 1
screenshot without.png
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Image with = run.shot("with.png"), without = run.shot("without.png");
  ASSERT_FALSE(with.empty());
  ASSERT_FALSE(without.empty());
  int changed = 0;
  for (int y = 340; y < 460; ++y)
    for (int x = 580; x < 700; ++x) changed += near(with.at(x, y), without.at(x, y), 30) ? 0 : 1;
  EXPECT_GT(changed, 40) << "the animal under the scope left the picture unchanged";
}

// The on-screen controls as a phone's touches work them: the stick walks, the look pad turns, the
// scope button raises the scope, the red button fires.
TEST(Window, TouchControlsWalkTurnScopeAndFire) {
  PLAY_OR_SKIP(run, "touch", R"(set static GameMaster.LevelNo 1
load PlayGame
wait 0.3
print position #Player
print position Player/MainCamera/BulletSpawn
touch down 1 170 630
touch move 1 170 530
wait 1
touch up 1
print position #Player
touch down 2 900 300
touch move 2 1000 300
frames 1
touch move 2 1100 300
frames 1
touch up 2
frames 1
print position Player/MainCamera/BulletSpawn
touch down 3 1040 470
frames 1
touch up 3
wait 1.5
print field Player/MainCamera GunBehaviour.Zooming
print count Enemy
aim #Enemy
touch down 4 1150 620
frames 1
aim #Enemy
wait 0.2
aim #Enemy
wait 0.2
aim #Enemy
wait 0.2
aim #Enemy
wait 0.2
touch up 4
wait 0.3
print count Enemy
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  WalkAndTurn moved = WalkAndTurn::of(run.out);
  ASSERT_TRUE(moved.complete()) << run.out;
  EXPECT_GT(moved.forward(), 2.0) << "the stick pushed forward for a second did not walk the player forward";
  EXPECT_LT(std::abs(moved.sideways()), 0.5) << "the stick pushed straight ahead walked sideways";
  // The muzzle's spot 0.3 m ahead of the eye swings right when the view turns right.
  EXPECT_GT(moved.turnedRight(), 0.02) << "dragging on the look pad did not turn the view";
  EXPECT_NE(run.out.find("GunBehaviour.Zooming = True"), std::string::npos) << "the scope button did not raise the scope";
  EXPECT_NE(run.out.find("count Enemy = 3"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("count Enemy = 3", run.out.find("count Enemy = 3") + 1), std::string::npos)
      << "holding the fire button on an animal under the scope killed nothing:\n" << run.out;
}

// The pointer held for looking: P still pauses. A trigger held as the win panel appears does not
// press the panel's button on its release; a fresh click does.
TEST(Window, PauseAnswersPWhileLookingAndAHeldTriggerNeverPressesTheWinPanel) {
  PLAY_OR_SKIP(run, "panels", R"(set static GameMaster.LevelNo 1
load PlayGame
wait 0.3
key down P
frames 1
key up P
frames 2
print active HUD/Pause
click HUD/Pause/Resume
frames 3
mouse down left
frames 2
destroy #Enemy
destroy #Enemy
destroy #Enemy
frames 5
mouse up left
frames 5
print active HUD/NextLevelPanel
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("active HUD/Pause = True"), std::string::npos) << "P did not pause:\n" << run.out;
  EXPECT_NE(run.out.find("active HUD/NextLevelPanel = True"), std::string::npos)
      << "the held trigger's release pressed a button of the win panel:\n" << run.out;
}

// The keyboard and mouse as the controls table in the README has them.
TEST(Window, KeysAndMouseWalkLookScopeFireAndOpenTheLeavePanel) {
  PLAY_OR_SKIP(run, "keys", R"(set static GameMaster.LevelNo 1
load PlayGame
wait 0.3
print position #Player
print position Player/MainCamera/BulletSpawn
key down W
wait 1
key up W
frames 2
print position #Player
mouse move 150 0
frames 2
print position Player/MainCamera/BulletSpawn
mouse down right
frames 1
mouse up right
wait 1.5
print field Player/MainCamera GunBehaviour.Zooming
print count Enemy
aim #Enemy
mouse down left
frames 1
aim #Enemy
wait 0.2
aim #Enemy
wait 0.2
aim #Enemy
wait 0.2
mouse up left
wait 0.3
print count Enemy
key down F3
frames 1
key up F3
frames 2
screenshot stats.png
key down Escape
frames 1
key up Escape
frames 2
print active HUD/Escape
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  WalkAndTurn moved = WalkAndTurn::of(run.out);
  ASSERT_TRUE(moved.complete()) << run.out;
  EXPECT_GT(moved.forward(), 2.0) << "W held for a second did not walk the player forward";
  EXPECT_GT(moved.turnedRight(), 0.02) << "moving the mouse right did not turn the view right";
  EXPECT_NE(run.out.find("GunBehaviour.Zooming = True"), std::string::npos) << "the right button did not raise the scope";
  size_t first = run.out.find("count Enemy = 3");
  EXPECT_NE(first, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("count Enemy = 3", first + 1), std::string::npos)
      << "the left button held on an animal under the scope killed nothing:\n" << run.out;
  EXPECT_NE(run.out.find("active HUD/Escape = True"), std::string::npos) << "Escape did not open the leave panel";
  Image stats = run.shot("stats.png");
  EXPECT_GT(stats.count(8, 8, 552, 36, [](Rgb c) { return c.g > 200 && c.r < 200 && c.b < 200; }), 50)
      << "F3 showed no frame-time overlay";
}

TEST(Window, ClosingTheWindowSavesThePreferences) {
  PLAY_OR_SKIP(run, "close", "set pref WindowTest closed\nclose\nframes 3\nprint scene\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("scene ="), std::string::npos) << "the script went on after the window closed";
  EXPECT_NE(readFile(run.dir / "prefs.json").find("\"WindowTest\""), std::string::npos)
      << "closing the window lost the preferences";
}

TEST(Window, AMeshOfNoKnownShapeIsSaidOnceAndTheGameGoesOn) {
  hunt::testing::ScratchDir scratch{"hunt-window-mesh-data"};
  const fs::path& dir = scratch.path();
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "mesh.build.json")
      << R"({"title": "Mesh", "package": "com.example.mesh", "storeBase": "https://example.com",
            "scenes": [{"name": "Only", "file": "scenes/only.json"}]})";
  std::ofstream(dir / "scenes" / "only.json") << R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
    {"name": "Odd", "components": [{"type": "MeshRenderer", "fields": {"mesh": "pyramid", "color": [1, 0, 0, 1]}}]}]})";
  PLAY_OR_SKIP(run, "mesh", "frames 5\nscreenshot odd.png\nprint scene\n", "640x400",
               "--build '" + (dir / "mesh.build.json").string() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("scene = Only 0"), std::string::npos);
  std::regex said("mesh \"pyramid\" on Odd");
  EXPECT_EQ(std::distance(std::sregex_iterator(run.err.begin(), run.err.end(), said), std::sregex_iterator()), 1)
      << run.err;
  Image odd = run.shot("odd.png");
  ASSERT_FALSE(odd.empty());
  EXPECT_GT(odd.count(270, 150, 100, 100, [](Rgb p) { return p.r > 100 && p.g < 60 && p.b < 60; }), 500)
      << "the unknown mesh was not drawn as a box in its colour";
}

// The showroom presents each rifle large in the middle of the screen, its description whole below it
// once the tweens have ended (0.4 s).
TEST(Window, TheShowroomShowsEachRifleLargeAndCentredWithItsWholeDescription) {
  std::string script = "load GunStore\nwait 0.55\nscreenshot rifle1.png\n";
  for (int rifle = 2; rifle <= 5; ++rifle)
    script += "click Canvas/Next\nwait 0.55\nscreenshot rifle" + std::to_string(rifle) + ".png\n";
  PLAY_OR_SKIP(run, "showroom", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto gold = [](Rgb p) { return p.r > 220 && p.g > 190 && p.b < 170; };
  for (int rifle = 1; rifle <= 5; ++rifle) {
    SCOPED_TRACE("rifle " + std::to_string(rifle));
    Image shot = run.shot("rifle" + std::to_string(rifle) + ".png");
    ASSERT_EQ(shot.width, 1280);
    // The rifle: what stands out from the back wall in the band between the buttons' tops and the floor.
    Rgb wall = shot.at(640, 150);
    int left = shot.width, right = -1;
    for (int y = 300; y < 530; ++y)
      for (int x = 180; x < 1100; ++x)
        if (!near(shot.at(x, y), wall, 40)) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left) << "no rifle in the showroom";
    EXPECT_GT(right - left, 380) << "the rifle is a small thing in the room: " << right - left << " pixels wide";
    EXPECT_NEAR((left + right) / 2.0, 640, 120) << "the rifle is not in the middle";
    EXPECT_GT(shot.count(300, 670, 680, 60, gold), 400) << "no description under the rifle";
    EXPECT_EQ(shot.count(0, 600, 24, 200, gold) + shot.count(1256, 600, 24, 200, gold), 0)
        << "a description runs off the edge of the screen";
  }
}

// On a fresh start only level 1 is open: the other level buttons of the region carry a padlock.
TEST(Window, LockedLevelButtonsCarryAPadlock) {
  PLAY_OR_SKIP(run, "locks", "load menu\nframes 3\nclick *Play\nframes 1\nclick *Hunt\nwait 1\nscreenshot levels.png\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Image levels = run.shot("levels.png");
  ASSERT_FALSE(levels.empty());
  // The padlock's brass body, brighter than any button or the land behind.
  auto brass = [](Rgb p) { return p.r > 170 && p.g > 120 && p.b < 100 && p.r - p.b > 100; };
  // Each level button's lower right corner, where its padlock hangs (buttons 140 pixels apart).
  auto padlock = [&](int level) { return levels.count(225 + (level - 1) * 140 + 70, 396, 60, 60, brass); };
  EXPECT_LT(padlock(1), 40) << "the open level 1 shows a padlock";
  for (int level = 2; level <= 6; ++level) EXPECT_GT(padlock(level), 300) << "locked level " << level << " shows no padlock";
}

// Broken art: a picture that is no PNG and a clip that is no WAV are each said once, naming the file,
// and the game goes on, the picture as the placeholder, the clip as silence.
TEST(Window, ABrokenPictureOrSoundFileIsSaidOnceAndTheGameGoesOn) {
  hunt::testing::ScratchDir scratch{"hunt-window-broken-data"};
  const fs::path& dir = scratch.path();
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "textures");
  fs::create_directories(dir / "sounds");
  std::ofstream(dir / "textures" / "Torn.png") << "\x89PNG but not really";
  std::ofstream(dir / "sounds" / "Cracked.wav") << "RIFF, then nothing a sound is made of";
  std::ofstream(dir / "broken.build.json")
      << R"({"title": "Broken", "package": "com.example.broken", "storeBase": "https://example.com",
            "scenes": [{"name": "Only", "file": "scenes/only.json"}]})";
  std::ofstream(dir / "scenes" / "only.json") << R"({"objects": [
    {"name": "Sign", "components": [{"type": "Image", "fields": {"rect": [440, 200, 400, 400], "texture": "Torn"}}]},
    {"name": "Bell", "components": [{"type": "AudioSource", "fields": {
      "clip": {"name": "Cracked", "length": 0.5}, "loop": true, "playOnAwake": true}}]}]})";
  PLAY_OR_SKIP(run, "broken", "frames 5\nscreenshot torn.png\nframes 5\nprint scene\n", "640x400",
               "--build '" + (dir / "broken.build.json").string() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("scene = Only 0"), std::string::npos) << "the game did not go on:\n" << run.out;
  auto times = [&](const std::string& what) {
    std::regex said(what);
    return std::distance(std::sregex_iterator(run.err.begin(), run.err.end(), said), std::sregex_iterator());
  };
  EXPECT_EQ(times("Torn\\.png"), 1) << "the broken picture is not said once, by its file:\n" << run.err;
  EXPECT_EQ(times("Cracked\\.wav"), 1) << "the broken clip is not said once, by its file:\n" << run.err;
  Image torn = run.shot("torn.png");
  ASSERT_FALSE(torn.empty());
  EXPECT_GT(torn.count(220, 100, 200, 200, [](Rgb p) { return p.r > 200 && p.g < 80 && p.b > 200; }), 200)
      << "the broken picture is not drawn as the magenta placeholder where it belongs";
}

// The classic menu's buttons are laid out in a 1280 x 800 design space and scaled per axis.
TEST(Window, ClassicMenuButtonsSitAtTheScaledDesignPositions) {
  const char* script = "frames 5\nprint draw\nscreenshot menu.png\n";
  PLAY_OR_SKIP(small, "classic-small", script, "1280x800", "--build classic");
  PLAY_OR_SKIP(large, "classic-large", script, "1920x1080", "--build classic");
  ASSERT_EQ(small.exitCode, 0) << small.err;
  ASSERT_EQ(large.exitCode, 0) << large.err;
  std::regex button(R"(draw = button .* at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
  auto rects = [&](const std::string& out) {
    std::vector<std::array<double, 4>> r;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), button); it != std::sregex_iterator(); ++it)
      r.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return r;
  };
  auto a = rects(small.out), b = rects(large.out);
  if (a.empty()) GTEST_SKIP() << "the classic main menu draws no buttons in this build";
  ASSERT_EQ(a.size(), b.size());
  Image shotA = small.shot("menu.png"), shotB = large.shot("menu.png");
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(b[i][0], a[i][0] * 1.5, 1.0) << "button " << i << " x";
    EXPECT_NEAR(b[i][1], a[i][1] * 1.35, 1.0) << "button " << i << " y";
    for (auto [shot, r] : {std::pair{&shotA, a[i]}, std::pair{&shotB, b[i]}}) {
      int cx = static_cast<int>(r[0] + r[2] / 2), cy = static_cast<int>(r[1] + r[3] / 2);
      Rgb inside = shot->at(cx, cy);
      // A button stands out from the backdrop just outside it.
      Rgb outside = shot->at(std::max(0, static_cast<int>(r[0]) - 4), cy);
      EXPECT_FALSE(near(inside, outside, 8)) << "button " << i << " is not drawn where the draw list puts it";
    }
  }
}

}  // namespace
