/*
 * Passes a front end's axes, buttons and pointer to the world's input driver. The two maps
 * remember the values last sent, not what the input now holds, so repeating a value writes
 * nothing. A press updates the pointer before it looks for what was hit; a release also goes to
 * the touch controls, whatever the press hit.
 */
#include "engine/front_end_input.h"

#include "engine/render/frame_view.h"
#include "engine/touch_controls.h"

namespace hunt {

void FrontEndInput::setAxis(World& world, const std::string& name, float value) {
  auto it = axes_.find(name);
  if (it != axes_.end() && it->second == value) return;
  axes_[name] = value;
  world.input().driver().setAxis(name, value);
}

void FrontEndInput::setHeld(World& world, const std::string& name, bool held) {
  auto it = held_.find(name);
  // A name never sent counts as released, so a first false writes nothing.
  if ((it == held_.end() && !held) || (it != held_.end() && it->second == held)) return;
  held_[name] = held;
  if (held)
    world.input().driver().press(name);
  else
    world.input().driver().release(name);
}

void FrontEndInput::releaseAll(World& world) {
  for (auto& [name, held] : held_)
    if (held) {
      held = false;
      world.input().driver().release(name);
    }
}

FrontEndInput::Press FrontEndInput::press(World& world, long pointer, Vec2 p, Vec2 size) {
  InputDriver& driver = world.input().driver();
  driver.setPointer(p);
  driver.setPointerDown(true);
  if (frameViewOf(world).buttonAt(p)) return Press::Button;
  if (TouchControls::shown(world) && touchControlsOf(world).pointerDown(pointer, p, size)) return Press::TouchControl;
  return Press::Nothing;
}

void FrontEndInput::release(World& world, long pointer, Vec2 p) {
  InputDriver& driver = world.input().driver();
  driver.setPointer(p);
  driver.setPointerDown(false);
  touchControlsOf(world).pointerUp(pointer);
}

}  // namespace hunt
