/*
 * Finds the slider widget once at start, then looks up the tagged camera anew each frame and
 * overwrites its field of view, so a change of main camera is followed without a restart.
 */
#include "game/rifle/slider.h"

#include <cmath>

#include "engine/camera.h"
#include "game/common/scene_names.h"

namespace game {

namespace {
constexpr const char* kSliderRef = "WidgetSlider on the object named \"Slider1\"";
constexpr const char* kCameraRef = "Camera on the object tagged \"MainCamera\"";
}  // namespace

void Slider::reflect(hunt::TypeBuilder<Slider>& t) { t.field("_slider", &Slider::_slider); }

void Slider::onStart() {
  hunt::SceneObject* holder = world().findByNameIncludingInactive("Slider1");
  _slider = holder ? holder->getComponent<hunt::WidgetSlider>() : nullptr;
  if (!_slider) reportMissing(kSliderRef);
}

void Slider::onFrame() {
  const hunt::WidgetSlider* slider = _slider.get();
  if (!slider) return reportMissing(kSliderRef);
  hunt::SceneObject* holder = world().findWithTag(hunt::names::kMainCameraTag);
  hunt::Camera* camera = holder ? holder->getComponent<hunt::Camera>() : nullptr;
  if (!camera) return reportMissing(kCameraRef);
  // A NaN would pass through the interpolation into the camera, so the last good field of view is
  // kept.
  if (!std::isfinite(slider->value))
    return world().diagnoseOnce("Slider1 value", "Slider: the value of the WidgetSlider on \"Slider1\" is not a "
                                                 "number; the field of view stays as it is");
  // With Min 40 and Max 100, a value of 0.5 gives 70.
  camera->fieldOfView = hunt::lerp(Min, Max, slider->value);
}

}  // namespace game
