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
// shows (and by the browser's Escape). Taps and free clicks press what the frame view shows: the
// engine UI's buttons (the engine clicks them from its frame view), the touch controls, the GUI.

#include <map>
#include <string>

#include "engine/engine.h"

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

  // Hands the frame's input to the world; call once before each step.
  void apply(World& world, double frameTime);
  // Whether the hunt wants the pointer locked now (a click on nothing then asks for it).
  bool wantsLock(World& world) const;
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }

 private:
  // Whether the press landed on something to press (a button, a touch control).
  bool press(World& world, long id, Vec2 p);
  void release(World& world, long id, Vec2 p);
  void setAxis(World& world, const std::string& name, float value);
  void setHeld(World& world, const std::string& name, bool held);
  bool keyHeld(const char* a, const char* b) const;

  std::map<std::string, bool> keys_;
  std::map<std::string, float> axes_;
  std::map<std::string, bool> held_;
  Vec2 mouseTravel_{};
  Vec2 size_{1280, 800};
  bool mouseFire_ = false;
  bool locked_ = false;
};

}  // namespace hunt::web
