/*
 * Sets up a wolf level and then runs its pause and exit panels. Start-up gathers the spawn points
 * and the wolf template, takes the level's numbers from kLevels and spawns last. From then on
 * isPauseClicked and isEscapeClicked carry the state between callbacks: the buttons drawn in the
 * GUI passes change them, and onFrame turns them into the time scale. LevelCompeletedOrGameOver on
 * the same object is only read, to learn whether the level already has an outcome.
 */
#include "game/gui_screens/game_master1.h"

#include "game/gui_screens/gui_screen.h"
#include "game/gui_screens/level_compeleted_or_game_over.h"

namespace game {

void GameMaster1::reflect(hunt::TypeBuilder<GameMaster1>& t) {
  // Values given here for totalStagsWalk and LevelTotalTime last only in a scene whose build index
  // has no row in kLevels, because onStart overwrites them otherwise. Both click flags and adAds
  // are reset there in every scene.
  t.field("native_width", &GameMaster1::native_width)
      .field("native_height", &GameMaster1::native_height)
      .field("SpawnPoints", &GameMaster1::SpawnPoints)
      .field("WolfWalk", &GameMaster1::WolfWalk)
      .field("totalStagsWalk", &GameMaster1::totalStagsWalk)
      .field("LevelTotalTime", &GameMaster1::LevelTotalTime)
      .field("isPauseClicked", &GameMaster1::isPauseClicked)
      .field("isEscapeClicked", &GameMaster1::isEscapeClicked)
      .field("adAds", &GameMaster1::adAds)
      .field("pauseStyle", &GameMaster1::pauseStyle)
      .field("pauseR", &GameMaster1::pauseR)
      .field("pauseBGText", &GameMaster1::pauseBGText)
      .field("PausebgR", &GameMaster1::PausebgR)
      .field("GpauseText", &GameMaster1::GpauseText)
      .field("GpauseR", &GameMaster1::GpauseR)
      .field("MainMenuStyel", &GameMaster1::MainMenuStyel)
      .field("MainMenuR", &GameMaster1::MainMenuR)
      .field("ResumeStyle", &GameMaster1::ResumeStyle)
      .field("ResumeR", &GameMaster1::ResumeR)
      .field("RestartStyel", &GameMaster1::RestartStyel)
      .field("RestartR", &GameMaster1::RestartR)
      .field("EscapeBGText", &GameMaster1::EscapeBGText)
      .field("EscapeR", &GameMaster1::EscapeR)
      .field("YesStyel", &GameMaster1::YesStyel)
      .field("yesR", &GameMaster1::yesR)
      .field("noStyle", &GameMaster1::noStyle)
      .field("noR", &GameMaster1::noR);
}

void GameMaster1::onStart() {
  isEscapeClicked = false;
  isPauseClicked = false;
  adAds = 1;
  SpawnPoints.assign(kSpawnPoints, nullptr);
  for (int i = 0; i < kSpawnPoints; ++i) {
    const std::string name = "spawnpoint_" + std::to_string(i + 1);
    // A name that isn't found leaves a null entry, so index i still belongs to spawnpoint_(i+1)
    // and spawnWolves can name the one that is absent.
    SpawnPoints[static_cast<size_t>(i)] = world().findByName(name);
  }
  WolfWalk = {"Wolf_Walk", world().loadTemplate("Wolf_Walk")};
  for (const LevelRow& row : kLevels)
    if (row.buildIndex == world().sceneIndex()) {
      totalStagsWalk = row.wolves;
      LevelTotalTime = row.seconds;
    }
  // Must come last: it reads the spawn points, the template and the wolf count set above. Build
  // index 3, for example, gives 4 wolves, on spawnpoint_1 to spawnpoint_4.
  spawnWolves();
}

// One wolf per spawn point, in name order; a level asking for more than ten gets ten, and a missing
// spawn point is skipped (and said once) rather than stacking wolves on the origin.
void GameMaster1::spawnWolves() {
  if (!WolfWalk) return;  // the engine has said why
  for (int i = 0; i < totalStagsWalk && i < kSpawnPoints; ++i) {
    hunt::SceneObject* at = SpawnPoints[static_cast<size_t>(i)].get();
    if (!at) {
      reportMissing("object named \"spawnpoint_" + std::to_string(i + 1) + "\"");
      continue;
    }
    world().instantiate(*WolfWalk.data, at->transform().position(), at->transform().rotation());
  }
}

// Written again every frame, so a scale set elsewhere holds only until the next onFrame. A panel
// that needs 0 has to set it in its own GUI passes.
void GameMaster1::onFrame() { world().setTimeScale(isPauseClicked || isEscapeClicked ? 0 : 1); }

void GameMaster1::onGui() {
  hunt::gui::Gui& g = gui_screen::beginDesignSpace(*this, native_width, native_height);
  if (isEscapeClicked) exitConfirmation(g);
  // With both flags set, the pause panel is drawn after the confirmation and clears
  // isEscapeClicked, so pausing wins. A click on the pause button falls through and opens the
  // panel in the same pass.
  if (!isPauseClicked) {
    if (isEscapeClicked || outcomeShown()) return;
    if (!g.button(pauseR, "", pauseStyle)) return;
    isPauseClicked = true;
  }
  pausePanel(g);
}

void GameMaster1::exitConfirmation(hunt::gui::Gui& g) {
  gui_screen::silenceMusic(*this);
  gui_screen::setPlayerInput(*this, false);
  world().setTimeScale(0);
  g.drawTexture(EscapeR, EscapeBGText);
  if (g.button(yesR, "", YesStyel)) world().quit();
  if (g.button(noR, "", noStyle)) {
    // Back to the hunt; the music stays off.
    gui_screen::setPlayerInput(*this, true);
    world().setTimeScale(1);
    adAds = 1;
    isEscapeClicked = false;
  }
}

// Without a result component the answer is false, which keeps the pause button on offer.
bool GameMaster1::outcomeShown() const {
  const auto* result = getComponent<LevelCompeletedOrGameOver>();
  if (!result) {
    reportMissing("LevelCompeletedOrGameOver on the same object");
    return false;
  }
  return result->GameOver || result->Complt;
}

void GameMaster1::pausePanel(hunt::gui::Gui& g) {
  isEscapeClicked = false;
  gui_screen::setPlayerInput(*this, false);
  world().setTimeScale(0);
  g.drawTexture(PausebgR, pauseBGText);
  g.drawTexture(GpauseR, GpauseText);
  if (g.button(MainMenuR, "", MainMenuStyel)) {
    world().loadScene(0);
    resumePlay();
  }
  if (g.button(ResumeR, "", ResumeStyle)) {
    resumePlay();
    adAds = 1;
  }
  if (g.button(RestartR, "", RestartStyel)) {
    // Loading the current build index again restarts the level.
    world().loadScene(world().sceneIndex());
    resumePlay();
  }
}

void GameMaster1::resumePlay() {
  isPauseClicked = false;
  gui_screen::setPlayerInput(*this, true);
  world().setTimeScale(1);
}

}  // namespace game
