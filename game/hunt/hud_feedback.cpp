#include "game/hunt/hud_feedback.h"

#include <cmath>

#include "engine/immediate_gui.h"
#include "game/common/kept_lookup.h"
#include "game/hunt/hit_reaction.h"
#include "game/hunt/master_child.h"

namespace game {

namespace {
// Above the rifle's crosshair and scope picture (depth 100): lower depths are drawn on top.
constexpr int kOverScope = 50;
}  // namespace

void HitMarker::reflect(hunt::TypeBuilder<HitMarker>& t) {
  t.field("rect", &HitMarker::rect)
      .field("texture", &HitMarker::texture)
      .field("headTexture", &HitMarker::headTexture)
      .field("duration", &HitMarker::duration);
}

void HitMarker::onGui() {
  const HitMarks* marks = world().runState().find<HitMarks>();
  if (!marks || marks->time < 0 || world().time().unscaledTime - marks->time > duration) return;
  hunt::gui::Gui& g = hunt::gui::of(world());
  g.setDepth(kOverScope);
  // Held by the middle of the screen in its own shape: the design space's stretch would squash the
  // cross on a wide phone. Screen pixels, so no matrix.
  const hunt::Display& display = hunt::displayOf(world());
  g.setMatrix(hunt::Mat4::identity());
  g.drawTexture(hunt::placeOnScreen(rect, hunt::UiAnchor::Center, static_cast<float>(display.width),
                                    static_cast<float>(display.height)),
                marks->head ? headTexture : texture);
}

void CountdownAlarm::reflect(hunt::TypeBuilder<CountdownAlarm>& t) {
  t.field("from", &CountdownAlarm::from).field("color", &CountdownAlarm::color).field("swell", &CountdownAlarm::swell);
}

void CountdownAlarm::onStart() {
  label_ = getComponent<hunt::Label>();
  if (!label_) return reportMissing("Label on its own object");
  sceneColor_ = label_->color;
  sceneSize_ = label_->fontSize;
}

void CountdownAlarm::onFrame() {
  hunt::Label* label = label_.get();
  const MasterChild* hunt = keptLookup(world(), hunt_);
  if (!label || !hunt) return;
  const float left = hunt->Levelstime;
  if (hunt->isCompleted || left >= from) {
    label->color = sceneColor_;
    label->fontSize = sceneSize_;
    return;
  }
  label->color = color;
  // The countdown shows whole seconds: each new one arrives large and settles.
  float ofSecond = left > 0 && !hunt->isGameOver ? left - std::floor(left) : 0;
  label->fontSize = sceneSize_ * (1 + (swell - 1) * ofSecond * ofSecond * ofSecond);
}

}  // namespace game
