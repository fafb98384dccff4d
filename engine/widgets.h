#pragma once
// The widget UI kit, as far as the game uses it: widgets with an alpha, widget labels, a slider, and
// tweens of a widget's alpha, scale and position.
//
// A tween runs between `from` (factor 0) and `to` (factor 1) over `duration` seconds. Playing it
// forward or in reverse only sets where it heads; it moves on from the factor it stands at, and at
// its end in that direction it stays there, however often it is asked again:
//
//   TweenScale* grow = rifle.getComponent<TweenScale>();
//   grow->playForward();   // every frame if you like: once at factor 1 nothing changes
//
// Tweens advance in scaled game time (engine step of the frame) unless `ignoreTimeScale` is set.

#include <string>

#include "engine/core.h"
#include "engine/core/world.h"

namespace hunt {

// What a widget shows with: its opacity, 0 (hidden) to 1.
class Widget : public Component {
 public:
  float alpha = 1;

  static void reflect(TypeBuilder<Widget>& t) { t.field("alpha", &Widget::alpha); }
};

class WidgetLabel : public Component {
 public:
  std::string text;

  static void reflect(TypeBuilder<WidgetLabel>& t) { t.field("text", &WidgetLabel::text); }
};

class WidgetSlider : public Component {
 public:
  float value = 0;  // 0 to 1

  static void reflect(TypeBuilder<WidgetSlider>& t) { t.field("value", &WidgetSlider::value); }
};

enum class TweenDirection { None, Forward, Reverse };

template <>
struct FieldCodec<TweenDirection> {
  static const char* kind() { return "\"None\", \"Forward\" or \"Reverse\""; }
  static bool decode(const DataValue& v, TweenDirection& out, const RefResolver&, std::string& error);
  static std::string encode(TweenDirection d);
};

// The shared clock of the three tweens; each applies the factor to what it animates.
class Tween : public EngineComponent {
 public:
  float duration = 1;            // seconds from one end to the other; 0 or less jumps
  bool ignoreTimeScale = false;  // run on unscaled time (menus that pause the game)
  float factor = 0;              // where it stands: 0 at `from`, 1 at `to`
  TweenDirection direction = TweenDirection::None;

  void playForward() { direction = TweenDirection::Forward; }
  void playReverse() { direction = TweenDirection::Reverse; }
  void play(bool forward) { forward ? playForward() : playReverse(); }
  // Heading somewhere and not yet there.
  bool playing() const;

  void onStart() override { apply(); }
  void onEngineFrame() override;

 protected:
  template <class T>
  static void reflectClock(TypeBuilder<T>& t) {
    t.field("duration", &T::duration)
        .field("ignoreTimeScale", &T::ignoreTimeScale)
        .field("factor", &T::factor)
        .field("direction", &T::direction)
        .command("PlayForward", &T::playForward)
        .command("PlayReverse", &T::playReverse);
  }
  virtual void apply() = 0;
};

// The widget's alpha (a Widget on the same object).
class TweenAlpha : public Tween {
 public:
  float from = 0;
  float to = 1;

  static void reflect(TypeBuilder<TweenAlpha>& t);

 protected:
  void apply() override;
};

// The object's local scale.
class TweenScale : public Tween {
 public:
  Vec3 from{0, 0, 0};
  Vec3 to{1, 1, 1};

  static void reflect(TypeBuilder<TweenScale>& t);

 protected:
  void apply() override;
};

// The object's local position.
class TweenPosition : public Tween {
 public:
  Vec3 from{};
  Vec3 to{};

  static void reflect(TypeBuilder<TweenPosition>& t);

 protected:
  void apply() override;
};

void registerWidgetComponents(Registry& registry);

}  // namespace hunt
