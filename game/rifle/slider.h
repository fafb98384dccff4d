#pragma once
// Zoom by slider: sets the field of view of the camera tagged "MainCamera" from the widget slider on
// the object named "Slider1", from Min at value 0 to Max at value 1 (values beyond are clamped).

#include "engine/core.h"
#include "engine/widgets.h"

namespace game {

class Slider : public hunt::Component {
 public:
  hunt::Ref<hunt::WidgetSlider> _slider;  // found on "Slider1" at start

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<Slider>& t);

 private:
  float Max = 100;  // field of view at slider value 1
  float Min = 40;   // field of view at slider value 0
};

}  // namespace game
