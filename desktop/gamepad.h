#pragma once
// Gamepads through SDL's game-controller API, plugged in and out while the game runs. What the pads
// hold together, read once a frame: the left stick walks, the right stick looks, the right trigger
// fires, the left trigger raises the scope, Start pauses; in menus the stick or the pad moves a
// focus between buttons and A presses the focused one.

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/math.h"

namespace hunt::desktop {

struct PadState {
  Vec2 move;        // left stick, each axis in [-1, 1], y up is forward; dead zone taken out
  Vec2 look;        // right stick, the same
  bool fire = false, scope = false;
  bool startPressed = false;      // this frame
  bool aDown = false;             // held
  std::optional<Vec2> stepFocus;  // a push of the pad or the stick this frame: (±1, 0) or (0, ±1), y down
  bool any() const { return move.x != 0 || move.y != 0 || look.x != 0 || look.y != 0 || fire || scope || aDown; }
};

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes a device or button event; false for events that are not a pad's.
  bool handle(const SDL_Event& e);
  // What the pads hold now, with the presses since the last call.
  PadState read();
  int connected() const { return static_cast<int>(pads_.size()); }

 private:
  void open(int deviceIndex);
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  bool startPressed_ = false;
  std::optional<Vec2> step_;
  Vec2 lastStickDirection_;
};

}  // namespace hunt::desktop
