#pragma once
// The classic hunt's sights and rounds: the crosshair while the weapon in hand is held at the hip, the
// scope picture while it aims (the weapon's own camera is switched off then, so the weapon model does
// not stand in front of the eye), and on a label the weapon's name with the rounds in its magazine and
// in reserve. Nothing of it shows while the game stands still (a pause or result panel is up).

#include <string>

#include "engine/camera.h"
#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class kitHud : public hunt::Component {
 public:
  std::string crosshairText = "Crosshair";
  hunt::Rect crosshairR{590, 350, 100, 100};  // design space (1280 x 800)
  std::string scopeText = "ScopeView";
  hunt::Rect scopeR{0, 0, 1280, 800};
  std::string barText = "HudBar";              // under the scope picture's clear top strip
  hunt::Rect barR{0, 0, 1280, 84};
  hunt::Ref<hunt::Camera> weaponCamera;
  hunt::Ref<hunt::Label> ammoLabel;

  bool scoped() const { return scoped_; }

  void onFrame() override;
  void onGui() override;
  static void reflect(hunt::TypeBuilder<kitHud>& t);

 private:
  bool scoped_ = false;
  bool shown_ = false;
};

}  // namespace game
