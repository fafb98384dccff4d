/*
 * Picks the sight picture and the ammunition text from whichever shooter is active. onFrame
 * settles the state in shown_ and scoped_, and onGui only reads those flags, so the drawing
 * follows the last onFrame. The shooter is looked up afresh on each frame, so changing weapons
 * needs no call here.
 */
#include "game/shooter_kit/kit_hud.h"

#include "engine/immediate_gui.h"
#include "game/shooter_kit/generic_shooter.h"
#include "game/shooter_kit/weapon_sway.h"
#include "game/shooter_kit/weapon_switch.h"

namespace game {

void kitHud::reflect(hunt::TypeBuilder<kitHud>& t) {
  t.field("crosshairText", &kitHud::crosshairText)
      .field("crosshairR", &kitHud::crosshairR)
      .field("scopeText", &kitHud::scopeText)
      .field("scopeR", &kitHud::scopeR)
      .field("barText", &kitHud::barText)
      .field("barR", &kitHud::barR)
      .field("weaponCamera", &kitHud::weaponCamera)
      .field("ammoLabel", &kitHud::ammoLabel);
}

void kitHud::onFrame() {
  const genericShooter* shooter = activeShooter(world());
  const weaponSway* sway = shooter ? shooter->getComponent<weaponSway>() : nullptr;
  shown_ = shooter && world().timeScale() > 0;
  // A time scale of 0 clears shown_ and with it scoped_, so a pause during aiming also switches
  // the weapon camera back on.
  scoped_ = shown_ && sway && sway->doaim;
  if (hunt::Camera* camera = weaponCamera.get()) camera->setEnabled(!scoped_);
  hunt::Label* label = ammoLabel.get();
  if (!label) return;
  if (!shooter) return label->setText("");
  std::string name;
  if (const weaponSwitch* s = world().findComponent<weaponSwitch>()) name = s->currentName();
  label->setText((name.empty() ? "" : name + "   ") + std::to_string(shooter->currentammo) + " / " +
                 std::to_string(shooter->ammo));
}

void kitHud::onGui() {
  if (!shown_) return;
  hunt::gui::Gui& g = hunt::gui::of(world());
  // Under the panels and buttons of the hunt's own GUI (depth 0), as the main hunt's rifle draws.
  g.setDepth(100);
  g.setMatrix(hunt::gui::designSpaceMatrix(world()));
  if (scoped_) {
    // The bar goes first so that the scope picture lies over it.
    g.drawTexture(barR, barText);
    g.drawTexture(scopeR, scopeText);
  } else {
    g.drawTexture(crosshairR, crosshairText);
  }
}

}  // namespace game
