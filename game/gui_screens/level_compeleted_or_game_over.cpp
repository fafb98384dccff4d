/*
 * Decides whether a wolf level is won or lost and shows the matching panel. onFrame counts the
 * wolves and reads the gauge width, leaving its verdict in GameOver and Complt; onGui reads those
 * flags and draws at most one panel. Each panel holds the player in every pass it is drawn, and
 * its buttons restore music and input before they load a scene.
 */
#include "game/gui_screens/level_compeleted_or_game_over.h"

#include <cmath>

#include "game/gui_screens/gui_screen.h"
#include "game/progress/game_master.h"
#include "game/progress/pref_keys.h"

namespace game {

void LevelCompeletedOrGameOver::reflect(hunt::TypeBuilder<LevelCompeletedOrGameOver>& t) {
  using L = LevelCompeletedOrGameOver;
  // The width given to healthR also matters to PlayerHealthBar, which takes it as the full width
  // at start when its own fullWidth is not above 0.
  t.field("native_width", &L::native_width)
      .field("native_height", &L::native_height)
      .field("GameOver", &L::GameOver)
      .field("Complt", &L::Complt)
      .field("stages", &L::stages)
      .field("totalStages", &L::totalStages)
      .field("healthR", &L::healthR)
      .field("TotalTime", &L::TotalTime)
      .field("tempTime", &L::tempTime)
      .field("adAds", &L::adAds)
      .field("gameOverBackgroundT", &L::gameOverBackgroundT)
      .field("gameOverBackgroundR", &L::gameOverBackgroundR)
      .field("gameOverText", &L::gameOverText)
      .field("gameOverR", &L::gameOverR)
      .field("restartStyle", &L::restartStyle)
      .field("restartR", &L::restartR)
      .field("mainMenuStyle", &L::mainMenuStyle)
      .field("mainMenuR", &L::mainMenuR)
      .field("levelcompletedText", &L::levelcompletedText)
      .field("levelcompletedR", &L::levelcompletedR)
      .field("mainMenuStyle1", &L::mainMenuStyle1)
      .field("mainMenuR1", &L::mainMenuR1)
      .field("nextLevelStyle", &L::nextLevelStyle)
      .field("nextLevelR", &L::nextLevelR)
      .field("GamecompletedText", &L::GamecompletedText)
      .field("GamecompletedR", &L::GamecompletedR);
}

// Splits the value into its floor and the rest above it, which also works below zero: -2.5 has
// floor -3 and rest 0.5, and since -3 is odd the result is -2. Infinities and NaN come back
// unchanged.
float LevelCompeletedOrGameOver::roundHalfToEven(float value) {
  if (!std::isfinite(value)) return value;
  const float down = std::floor(value);
  const float rest = value - down;
  if (rest < 0.5f) return down;
  if (rest > 0.5f) return down + 1;
  return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

void LevelCompeletedOrGameOver::onStart() {
  adAds = 1;
  GameOver = false;
}

void LevelCompeletedOrGameOver::onFrame() {
  // The countdown feeds tempTime alone; neither outcome flag depends on it.
  TotalTime -= static_cast<float>(world().time().deltaTime);
  tempTime = roundHalfToEven(TotalTime);
  // A shot wolf counts until its object is gone, and Wolf::die delays that by deathTime. The
  // wolves must be in the scene before this first runs, since a level with none counts as
  // completed at once.
  std::vector<hunt::SceneObject*> wolves = world().findAllWithTag("wolf");
  stages.assign(wolves.begin(), wolves.end());
  totalStages = static_cast<int>(wolves.size());
  // A width of exactly 0 is not a loss, which is why PlayerHealthBar writes -1 for a dead player.
  if (healthR.width < 0) {
    GameOver = true;
  } else if (totalStages < 1) {
    Complt = true;
    const int index = world().sceneIndex();
    // Finishing build index 3 sets "L3", the key that opens the row for build index 4 in
    // LevelSelection_D. The same value is written again each frame while no wolf is left.
    if (index >= kFirstKeyedIndex && index <= kLastKeyedIndex) world().prefs().setInt(prefkeys::guiLevelKey(index), 1);
  }
}

// Looks for GameMaster, a different type from GameMaster1, so the wolf level's own controller does
// not hide the panels.
bool LevelCompeletedOrGameOver::panelsHidden() const { return getComponent<GameMaster>() != nullptr; }

void LevelCompeletedOrGameOver::onGui() {
  hunt::gui::Gui& g = gui_screen::beginDesignSpace(*this, native_width, native_height);
  if (panelsHidden()) return;
  if (GameOver)
    gameOverPanel(g);
  else if (Complt)
    completedPanel(g);
}

void LevelCompeletedOrGameOver::gameOverPanel(hunt::gui::Gui& g) {
  holdPlayer();
  g.drawTexture(gameOverBackgroundR, gameOverBackgroundT);
  g.drawTexture(gameOverR, gameOverText);
  if (g.button(restartR, "", restartStyle)) {
    restorePlayer();
    world().loadScene(world().sceneIndex());
  }
  if (g.button(mainMenuR, "", mainMenuStyle)) {
    restorePlayer();
    world().loadScene(0);
  }
}

void LevelCompeletedOrGameOver::completedPanel(hunt::gui::Gui& g) {
  holdPlayer();
  // Build index 5 still gets the next-level button, which loads 6; from 6 on the closing picture
  // is shown instead.
  if (world().sceneIndex() > kLastLevelIndex) {
    g.drawTexture(GamecompletedR, GamecompletedText);
    // The last level done: a way back to the menu rather than a screen that leads nowhere.
    if (g.button(mainMenuR1, "", mainMenuStyle1)) {
      restorePlayer();
      world().loadScene(0);
    }
    return;
  }
  // The title and its buttons stand on the result panel, as the game-over ones do.
  g.drawTexture(gameOverBackgroundR, gameOverBackgroundT);
  g.drawTexture(levelcompletedR, levelcompletedText);
  if (g.button(mainMenuR1, "", mainMenuStyle1)) {
    restorePlayer();
    world().loadScene(0);
  }
  if (g.button(nextLevelR, "", nextLevelStyle)) {
    restorePlayer();
    world().loadScene(world().sceneIndex() + 1);
  }
}

void LevelCompeletedOrGameOver::holdPlayer() {
  gui_screen::silenceMusic(*this);
  gui_screen::setPlayerInput(*this, false);
  // Needed in every pass, because GameMaster1::onFrame sets the scale back to 1 while neither of
  // its own panels is open.
  world().setTimeScale(0);
}

// The time scale stays 0: the next scene sets its own (the wolf hunt does so every frame).
void LevelCompeletedOrGameOver::restorePlayer() {
  // Brings the music back only if the stored switch is "True"; with "False" it stays off.
  gui_screen::applyMusicSwitch(*this);
  gui_screen::setPlayerInput(*this, true);
}

}  // namespace game
