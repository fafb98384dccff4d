/*
 * Draws the help box and lets F step the bullet camera's preset. The camera holds the index, while
 * presetname holds only the label, which nextPreset rewrites after each step.
 */
#include "game/gui_screens/how_to.h"

#include "engine/bullet_hit.h"
#include "engine/immediate_gui.h"

namespace game {

void HowTo::reflect(hunt::TypeBuilder<HowTo>& t) { t.field("presetname", &HowTo::presetname); }

std::string HowTo::helpText() const {
  return "\n"
         "  How to play\n"
         "\n"
         "   - Shoot :Left Mouse\n"
         "   - Zoom :Right Mouse\n"
         "   - Zoom Scale:Scroll Mouse\n"
         "   - Keep Breath :Hold Left Shift\n"
         "   - Switch Guns :Q \n"
         "   - Change Bullet Action :F \n"
         "     " +
         presetname;
}

void HowTo::onGui() {
  hunt::gui::Gui& g = hunt::gui::of(world());
  // Drawn in screen pixels whatever the screens before it set.
  g.setMatrix(hunt::Mat4::identity());
  // Drawn before the key is handled, so the pass that takes the press still shows the old label.
  g.textArea(kBox, helpText());
  // Every GUI pass of the frame sees the press; it steps once.
  if (world().input().getKeyDown("F") && steppedInFrame != world().time().frameCount) {
    steppedInFrame = world().time().frameCount;
    nextPreset();
  }
}

void HowTo::nextPreset() {
  hunt::BulletCamera* camera = hunt::BulletCamera::find(world());
  if (!camera) return reportMissing("bullet camera (a BulletCamera in the scene)");
  ++camera->presetIndex;
  presetname = "Preset " + std::to_string(camera->presetIndex);
  // With 3 presets the index runs -1, 0, 1, 2 and then 3, which is out of range and becomes -1.
  // With no presets, -1 steps to 0 and falls straight back to -1.
  if (camera->presetIndex >= static_cast<int>(camera->presets.size())) {
    camera->presetIndex = -1;
    presetname = kRandom;
  }
}

void GameOver::Restart() { world().loadScene(0); }

}  // namespace game
