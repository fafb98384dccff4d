#pragma once
// The hunt's on-screen touch controls, as on a phone: a move stick at the bottom left, a look pad over
// the right half, a fire button and a scope button. They work with touches and with the mouse while
// the pointer is free; their output goes onto the same named axes and buttons as the keyboard's.
// Layout in the 1280 x 800 design space, scaled to the window per axis.

#include <map>
#include <optional>

#include "engine/math.h"

struct ImDrawList;

namespace hunt::desktop {

class TouchControls {
 public:
  // A pointer (a finger, or -1 for the mouse) going down; true when it landed on a control.
  bool pointerDown(long id, Vec2 screen, Vec2 screenSize);
  void pointerMove(long id, Vec2 screen, Vec2 screenSize);
  void pointerUp(long id);
  void reset();

  // The stick, each axis in [-1, 1] (y up is forward).
  Vec2 move() const { return move_; }
  // Look-pad travel since the last call, in screen pixels.
  Vec2 takeLook();
  bool fireHeld() const;
  // Scope presses since the last call.
  int takeScopeTaps();

  // Where the controls stand on a screen of that size and how they look now, for a painter.
  struct Look {
    Vec2 stick, knob, fire, scope;
    float stickRadius, knobRadius, fireRadius, scopeRadius, unit;  // unit: one design pixel
    bool stickHeld, fireHeld;
  };
  Look look(Vec2 screenSize) const;
  // Through Dear ImGui's draw list (touch_controls_draw.cpp, the window only).
  void draw(ImDrawList* list, Vec2 screenSize) const;

 private:
  enum class Control { Stick, Look, Fire, Scope };
  struct Touch {
    Control control;
    Vec2 last;
  };
  std::map<long, Touch> touches_;
  Vec2 move_{};
  Vec2 look_{};
  int scopeTaps_ = 0;
  Vec2 stickCentre_{};  // screen pixels, while the stick is held
  Vec2 stickKnob_{};
};

}  // namespace hunt::desktop
