#pragma once
// The hunt's minimap, on the object "TolvMapSystem" (the hunt controller and the rifle switch that
// object on and off): a heading-up radar of the ground around the player, the player an arrow in the
// middle and every animal a dot, those beyond its range held at its rim.

#include "engine/engine.h"

namespace game {

class Minimap : public hunt::Drawing2D {
 public:
  float range = 120;  // metres from the middle to the rim

  void draw2D(std::vector<hunt::Draw2D>& out, hunt::Vec2 screen) const override;

  static void reflect(hunt::TypeBuilder<Minimap>& t) { t.field("range", &Minimap::range); }
};

}  // namespace game
