/*
 * Turns the player's hit points into the width of the result screen's gauge, which serves both as
 * the bar's size and as the signal for a loss. onStart settles the two full values, onFrame writes
 * the width and onGui only draws it.
 */
#include "game/gui_screens/player_health_bar.h"

#include "game/gui_screens/gui_screen.h"
#include "game/gui_screens/level_compeleted_or_game_over.h"
#include "game/shooter_kit/playercontroller.h"
#include "game/common/scene_names.h"

namespace game {

void PlayerHealthBar::reflect(hunt::TypeBuilder<PlayerHealthBar>& t) {
  t.field("native_width", &PlayerHealthBar::native_width)
      .field("native_height", &PlayerHealthBar::native_height)
      .field("barTex", &PlayerHealthBar::barTex)
      .field("fullWidth", &PlayerHealthBar::fullWidth)
      .field("maxHitpoints", &PlayerHealthBar::maxHitpoints);
}

void PlayerHealthBar::onStart() {
  hunt::SceneObject* found = world().findWithTag(hunt::names::kPlayerTag);
  player = found ? found->getComponent<playercontroller>() : nullptr;
  if (!player) reportMissing("playercontroller on the object tagged \"Player\"");
  if (maxHitpoints <= 0 && player) maxHitpoints = player->hitpoints;
  // Must be read before the first onFrame, which overwrites this width.
  if (auto* result = getComponent<LevelCompeletedOrGameOver>(); result && fullWidth <= 0)
    fullWidth = result->healthR.width;
}

void PlayerHealthBar::onFrame() {
  auto* result = getComponent<LevelCompeletedOrGameOver>();
  if (!result) return reportMissing("LevelCompeletedOrGameOver on the same object");
  // A player never found at start leaves the gauge alone; one found and since destroyed reads as
  // null below and counts as 0 hit points.
  if (!player.wasSet()) return;
  const playercontroller* p = player.get();
  const float left = p ? p->hitpoints : 0;
  // With fullWidth 200 and 100 maximum hit points, 25 left give 50. The test on maxHitpoints also
  // prevents a division by zero.
  result->healthR.width = left > 0 && maxHitpoints > 0 ? fullWidth * (left / maxHitpoints) : kLostWidth;
}

void PlayerHealthBar::onGui() {
  hunt::gui::Gui& g = gui_screen::beginDesignSpace(*this, native_width, native_height);
  const auto* result = getComponent<LevelCompeletedOrGameOver>();
  if (result && result->healthR.width > 0) g.drawTexture(result->healthR, barTex);
}

}  // namespace game
