#pragma once
// Ties the kit player's hit points to the result screen's health gauge: healthR's width is its full
// width times the share of hit points left, and drops below 0 (the hunt is lost) once the hit points
// are used up or the player is gone. The bar is drawn in the gauge's rectangle while any is left.
// It sits beside the result screen, before it, so the screen reads this frame's width.

#include <string>

#include "engine/core.h"

namespace game {

class playercontroller;

class PlayerHealthBar : public hunt::Component {
 private:
  float native_width = 1280;
  float native_height = 800;

 public:
  std::string barTex;     // the bar's picture
  float fullWidth = 0;    // width at full health; 0 takes the gauge's width at start
  float maxHitpoints = 0; // 0 takes the player's hit points at start

  static constexpr float kLostWidth = -1;

  void onStart() override;
  void onFrame() override;
  void onGui() override;
  static void reflect(hunt::TypeBuilder<PlayerHealthBar>& t);

 private:
  hunt::Ref<playercontroller> player;
};

}  // namespace game
