#pragma once
// The page's input as the game reads it, from the browser's events (emscripten/html5.h), with the
// same names as the desktop window gives them:
//
//   mouse travel (pointer locked)   "Mouse X" / "Mouse Y"
//   W A S D, arrow keys             "Horizontal" / "Vertical"
//   left / right mouse button       "Fire1" / "Fire3"
//   Shift, Space, Escape, F, P      "Fire2", "Jump", "Escape", "F", "P" (P: the hunt's pause button)
//   fingers                         the touch controls (stick, fire, scope), dragging the rest of the
//                                   right half turns the view; every finger at once
//
// In the hunt the first click on the scene locks the pointer for looking; it is let go while a panel
// shows (and by the browser's Escape). A hidden tab pauses the hunt as a lost focus does in the window. Taps and free clicks press what the frame view shows: the
// engine UI's buttons (the engine clicks them from its frame view), the touch controls, the GUI.

#include <map>
#include <string>

#include "engine/engine.h"
#include "engine/front_end_input.h"

namespace hunt::web {

class PageInput {
 public:
  // Events from the page; positions in canvas pixels.
  void key(const std::string& code, bool down);
  void mouseMove(World& world, Vec2 position, Vec2 travel);
  // Whether a free left press landed on nothing (in the hunt such a click asks for the pointer).
  bool mouseButton(World& world, int button, bool down, Vec2 position);
  void finger(World& world, long id, int phase, Vec2 position);  // phase: 0 down, 1 move, 2 up
  void pointerLockChanged(World& world, bool locked);
  // The tab hidden (away) or shown again. What was held is let go, since its release goes elsewhere;
  // a hunt in play pauses as the player would pause it: the game's Escape, held until the tab is back
  // (the hunt reads it in its physics steps).
  void away(World& world, bool away);
  bool pausingWhileAway() const { return escapeWhileAway_; }

  // Hands the frame's input to the world; call once before each step.
  void apply(World& world, double frameTime);
  // Whether the hunt wants the pointer locked now (a click on nothing then asks for it).
  bool wantsLock(World& world) const;
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }

 private:
  // Whether the press landed on something to press (a button, a touch control).
  bool press(World& world, long id, Vec2 p);
  bool keyHeld(const char* a, const char* b) const;

  std::map<std::string, bool> keys_;
  FrontEndInput out_;
  Vec2 mouseTravel_{};
  Vec2 size_{1280, 800};
  bool mouseFire_ = false;
  bool locked_ = false;
  bool escapeWhileAway_ = false;
};

}  // namespace hunt::web
