#pragma once
// The hunt's on-screen touch controls, as on a phone: a move stick at the bottom left, a look pad over
// the right half, a fire button and a scope button. They work with touches and with the mouse while
// the pointer is free; their output goes onto the same named axes and buttons as the keyboard's.
// Layout in the 1280 x 800 design space, each control held by its corner of the screen (the stick by
// the bottom left, the buttons by the bottom right) and kept round. A front end feeds it its
// touches; it lives beside the world so every frame view shows it as it stands.

#include <map>
#include <optional>
#include <vector>

#include "engine/core.h"

namespace hunt {

struct Draw2D;

class TouchControls : public EngineSystem {
 public:
  enum class Control { Stick, Look, Fire, Scope };
  // Where a control sits on a screen of that size, in pixels (the look pad has no spot: it is the
  // rest of the right half).
  struct Spot {
    Vec2 centre;
    float radius = 0;
  };
  static Spot spot(Control control, Vec2 screenSize);

  // A pointer (a finger, or -1 for the mouse) going down; true when it landed on a control.
  bool pointerDown(long id, Vec2 screen, Vec2 screenSize);
  // Whether a point lies on the stick, the fire or the scope button (the look pad is all the rest of
  // the right half): a mouse click elsewhere in the hunt may take the pointer for looking.
  static bool onButton(Vec2 screen, Vec2 screenSize);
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

  // Whether the hunt shows them: there is a player to steer, no panel over the hunt, and the player
  // has them on (the front end hides them while mouse and keys are in use, or by the player's choice).
  static bool shown(World& world);
  bool hidden = false;
  void draw(std::vector<Draw2D>& out, Vec2 screenSize) const;

 private:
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

// The world's touch controls, added on first use.
TouchControls& touchControlsOf(World& world);

}  // namespace hunt
