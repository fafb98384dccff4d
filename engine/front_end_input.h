#pragma once
// What a front end (the window, the page) writes into the world's input, the same way in each:
//
//   - a named axis or button only when the front end's own value changes, so that what a script set
//     meanwhile stays put;
//   - a press of the mouse or a finger goes to what lies on top: an engine UI button (the engine
//     clicks it from its frame view), else the touch controls; the immediate-mode GUI sees every
//     press through the pointer.
//
//   FrontEndInput out;
//   out.setAxis(world, "Horizontal", 1);
//   if (out.press(world, fingerId, where, screenSize) == FrontEndInput::Press::Nothing) ...;

#include <map>
#include <string>

#include "engine/core.h"

namespace hunt {

class FrontEndInput {
 public:
  void setAxis(World& world, const std::string& name, float value);
  void setHeld(World& world, const std::string& name, bool held);
  // Lets go every button this front end holds.
  void releaseAll(World& world);

  enum class Press { Button, TouchControl, Nothing };
  // A pointer (-1 the mouse, else a finger) going down at `p` on a screen of `size`.
  Press press(World& world, long pointer, Vec2 p, Vec2 size);
  void release(World& world, long pointer, Vec2 p);

 private:
  std::map<std::string, float> axes_;
  std::map<std::string, bool> held_;
};

}  // namespace hunt
