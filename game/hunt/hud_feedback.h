#pragma once
// What the hunt's HUD says beyond the time and the count:
//
// - HitMarker: a brief mark at the aim point when a bullet hits an animal, another for a head shot.
//   Drawn over the scope picture (a lower GUI depth), so it shows with the scope up.
// - CountdownAlarm: on the time label, the last `from` seconds of the countdown in the alarm colour,
//   the text swelling as each second goes.

#include <string>

#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class MasterChild;

class HitMarker : public hunt::Component {
 public:
  hunt::Rect rect{610, 370, 60, 60};  // design space (1280 x 800)
  std::string texture = "HitMarker";
  std::string headTexture = "HitMarkerHead";
  float duration = 0.3f;  // seconds on screen

  void onGui() override;
  static void reflect(hunt::TypeBuilder<HitMarker>& t);
};

class CountdownAlarm : public hunt::Component {
 public:
  float from = 10;                      // seconds left when the alarm starts
  hunt::Color color{1, 0.3f, 0.22f, 1};
  float swell = 1.3f;                   // font size at the start of each second, times the scene's

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<CountdownAlarm>& t);

 private:
  hunt::Ref<hunt::Label> label_;
  hunt::Ref<MasterChild> hunt_;
  hunt::Color sceneColor_;
  float sceneSize_ = 0;
};

}  // namespace game
