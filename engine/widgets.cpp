/*
 * Advances tweens and writes their values to what they animate. On each engine frame the shared
 * clock moves the factor towards the end its direction names, then the subclass's apply blends
 * from and to by it. An idle or finished tween returns before apply, so it no longer overwrites
 * the value.
 */
#include "engine/widgets.h"

#include <algorithm>

namespace hunt {

bool FieldCodec<TweenDirection>::decode(const DataValue& v, TweenDirection& out, const RefResolver&,
                                        std::string& error) {
  const std::string* s = v.asString();
  // The comma assigns first and then yields true, so out changes only on a match.
  if (s && *s == "None") return out = TweenDirection::None, true;
  if (s && *s == "Forward") return out = TweenDirection::Forward, true;
  if (s && *s == "Reverse") return out = TweenDirection::Reverse, true;
  error = std::string("expected ") + kind();
  return false;
}

std::string FieldCodec<TweenDirection>::encode(TweenDirection d) {
  switch (d) {
    case TweenDirection::Forward: return "Forward";
    case TweenDirection::Reverse: return "Reverse";
    case TweenDirection::None: break;
  }
  return "None";
}

bool Tween::playing() const {
  return (direction == TweenDirection::Forward && factor < 1) || (direction == TweenDirection::Reverse && factor > 0);
}

void Tween::onEngineFrame() {
  if (!playing()) return;
  const Time& time = world().time();
  const double dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
  // With a duration of 2 and a frame of 0.1 seconds the step is 0.05. A duration of 0 or less
  // steps the full range at once.
  const float step = duration > 0 ? static_cast<float>(dt / duration) : 1.0f;
  // Clamping lands exactly on 0 or 1, which is what makes playing turn false.
  factor = std::clamp(factor + (direction == TweenDirection::Forward ? step : -step), 0.0f, 1.0f);
  apply();
}

void TweenAlpha::reflect(TypeBuilder<TweenAlpha>& t) {
  // Adds the shared clock fields and the two play commands to this type.
  reflectClock(t);
  t.field("from", &TweenAlpha::from).field("to", &TweenAlpha::to);
}

void TweenAlpha::apply() {
  if (Widget* widget = getComponent<Widget>())
    widget->alpha = lerp(from, to, factor);
  else
    reportMissing("Widget on its own object");
}

void TweenScale::reflect(TypeBuilder<TweenScale>& t) {
  reflectClock(t);
  t.field("from", &TweenScale::from).field("to", &TweenScale::to);
}

void TweenScale::apply() { transform().setLocalScale(lerp(from, to, factor)); }

void TweenPosition::reflect(TypeBuilder<TweenPosition>& t) {
  reflectClock(t);
  t.field("from", &TweenPosition::from).field("to", &TweenPosition::to);
}

void TweenPosition::apply() { transform().setLocalPosition(lerp(from, to, factor)); }

// Click bindings find types by these names, so renaming one breaks scene data that uses it.
void registerWidgetComponents(Registry& registry) {
  registry.add<Widget>("Widget");
  registry.add<WidgetLabel>("WidgetLabel");
  registry.add<WidgetSlider>("WidgetSlider");
  registry.add<TweenAlpha>("TweenAlpha");
  registry.add<TweenScale>("TweenScale");
  registry.add<TweenPosition>("TweenPosition");
}

}  // namespace hunt
