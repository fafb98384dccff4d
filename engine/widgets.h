#pragma once
// The widget UI kit, as far as the game uses it: a slider with a value from 0 to 1.

#include "engine/core.h"

namespace hunt {

class WidgetSlider : public Component {
 public:
  float value = 0;  // 0 to 1

  static void reflect(TypeBuilder<WidgetSlider>& t) { t.field("value", &WidgetSlider::value); }
};

}  // namespace hunt
