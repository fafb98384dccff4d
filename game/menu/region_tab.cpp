/*
 * Colours a region's button by whether its panel is active, using the scene's own colours, saved
 * at the start, for the unlit state.
 */
#include "game/menu/region_tab.h"

namespace game {

void RegionTab::reflect(hunt::TypeBuilder<RegionTab>& t) {
  t.field("panel", &RegionTab::panel)
      .field("chosenColor", &RegionTab::chosenColor)
      .field("chosenTextColor", &RegionTab::chosenTextColor);
}

void RegionTab::onStart() {
  button_ = getComponent<hunt::Button>();
  if (!button_) return reportMissing("Button on its own object");
  sceneColor_ = button_->color;
  sceneTextColor_ = button_->textColor;
  // Must follow the saving of both colours, since it may overwrite them on the button.
  onAfterFrame();
}

void RegionTab::onAfterFrame() {
  hunt::Button* button = button_.get();
  if (!button) return;
  hunt::SceneObject* shown = panel.get();
  if (!shown) reportMissing("panel");
  // A missing panel counts as not chosen, so the button keeps its scene colours.
  const bool chosen = shown && shown->activeSelf();
  button->color = chosen ? chosenColor : sceneColor_;
  button->textColor = chosen ? chosenTextColor : sceneTextColor_;
}

}  // namespace game
