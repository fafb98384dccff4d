#pragma once
// The window's input as the game reads it. Each frame it takes SDL's events and turns them into the
// named axes, buttons and keys of the engine's input driver:
//
//   mouse motion (pointer captured)  "Mouse X" / "Mouse Y"
//   W A S D, arrow keys              "Horizontal" / "Vertical"
//   left / right mouse button        "Fire1" / "Fire3"
//   Shift, Space                     "Fire2", "Jump"
//   Escape, F, P                     "Escape", "F", "P" (P: the hunt's pause button)
//   touch controls                   the same names
//
// In the hunt the pointer is captured for looking around; it is freed while a panel is on screen, and
// Tab frees or captures it by hand (a free pointer works the touch controls). A free pointer presses
// the engine UI's buttons and the immediate-mode GUI's.

#include <map>
#include <string>

#include "engine/engine.h"

union SDL_Event;

namespace hunt::desktop {

class InputMapper {
 public:
  // Takes every pending SDL event. False when the window was closed.
  bool pollEvents(World& world, double frameTime, Vec2 screenSize);
  bool statsOverlay() const { return statsOverlay_; }

 private:
  void handle(World& world, const SDL_Event& e, Vec2 screenSize);
  void pointerPress(World& world, long id, Vec2 p, Vec2 screenSize);
  void pointerRelease(World& world, long id, Vec2 p);
  void key(World& world, int sym, bool down);
  void setAxis(World& world, const std::string& name, float value);
  void setHeld(World& world, const std::string& name, bool held);
  void updateCapture(World& world);
  float keyAxis(int negativeA, int negativeB, int positiveA, int positiveB) const;

  std::map<int, bool> keys_;            // SDL key codes held
  std::map<std::string, float> axes_;   // what this mapper last set, so a script's axis stays put
  std::map<std::string, bool> held_;    // what this mapper last pressed
  Vec2 mouseTravel_{};
  bool mouseFire_ = false;
  bool userFreed_ = false;
  bool captured_ = false;
  bool statsOverlay_ = false;
};

}  // namespace hunt::desktop
