#include "web/page_input.h"

#include <algorithm>

namespace hunt::web {

namespace {

// Degrees the view turns per pixel of mouse travel, as in the window.
constexpr float kMouseDegreesPerPixel = 0.12f;
constexpr long kMouse = -1;

// The keys the game reads by name, with the browser's names for them.
constexpr std::pair<const char*, const char*> kControls[] = {
    {"ShiftLeft", "Fire2"}, {"ShiftRight", "Fire2"}, {"Space", "Jump"}, {"Escape", "Escape"}, {"KeyF", "F"}, {"KeyP", "P"}};

}  // namespace

bool PageInput::wantsLock(World& world) const {
  return world.findComponent<FirstPersonMotor>() && !frameViewOf(world).panelShown();
}

void PageInput::key(const std::string& code, bool down) { keys_[code] = down; }

void PageInput::pointerLockChanged(World& world, bool locked) {
  locked_ = locked;
  touchControlsOf(world).pointerUp(kMouse);  // the press that asked for the lock drags no look pad
  mouseFire_ = false;
  mouseTravel_ = {};
}

void PageInput::away(World& world, bool away) {
  escapeWhileAway_ = away && wantsLock(world);
  if (!away) return;
  keys_.clear();
  mouseFire_ = false;
  mouseTravel_ = {};
  touchControlsOf(world).reset();
}

void PageInput::mouseMove(World& world, Vec2 position, Vec2 travel) {
  if (locked_) {
    mouseTravel_ = mouseTravel_ + travel;
    return;
  }
  world.input().driver().setPointer(position);
  touchControlsOf(world).pointerMove(kMouse, position, size_);
}

bool PageInput::mouseButton(World& world, int button, bool down, Vec2 position) {
  if (locked_) {
    if (button == 0) mouseFire_ = down;
    if (button == 2) out_.setHeld(world, "Fire3", down);
    return false;
  }
  if (button == 2) out_.setHeld(world, "Fire3", down);
  if (button != 0) return false;
  if (!down) {
    out_.release(world, kMouse, position);
    return false;
  }
  return !press(world, kMouse, position);
}

void PageInput::finger(World& world, long id, int phase, Vec2 position) {
  if (phase == 0) press(world, id, position);
  if (phase == 1) touchControlsOf(world).pointerMove(id, position, size_);
  if (phase == 2) out_.release(world, id, position);
}

// A press goes to what lies on top (FrontEndInput::press); the immediate-mode GUI sees every press.
bool PageInput::press(World& world, long id, Vec2 p) {
  const FrontEndInput::Press pressed = out_.press(world, id, p, size_);
  // With the mouse only the stick, fire and scope buttons count: the scene around them is for looking.
  return pressed == FrontEndInput::Press::Button ||
         (pressed == FrontEndInput::Press::TouchControl && (id != kMouse || TouchControls::onButton(p, size_)));
}

bool PageInput::keyHeld(const char* a, const char* b) const {
  auto held = [this](const char* k) {
    auto it = keys_.find(k);
    return it != keys_.end() && it->second;
  };
  return held(a) || held(b);
}

void PageInput::apply(World& world, double frameTime) {
  TouchControls& touch = touchControlsOf(world);
  float h = (keyHeld("KeyD", "ArrowRight") ? 1.0f : 0.0f) - (keyHeld("KeyA", "ArrowLeft") ? 1.0f : 0.0f) + touch.move().x;
  float v = (keyHeld("KeyW", "ArrowUp") ? 1.0f : 0.0f) - (keyHeld("KeyS", "ArrowDown") ? 1.0f : 0.0f) + touch.move().y;
  out_.setAxis(world, "Horizontal", std::clamp(h, -1.0f, 1.0f));
  out_.setAxis(world, "Vertical", std::clamp(v, -1.0f, 1.0f));

  // The motor turns by axis x lookSpeed x frame time; give it the axis that turns by the travel.
  Vec2 travel = mouseTravel_ + touch.takeLook() * 1.5f;
  mouseTravel_ = {};
  const FirstPersonMotor* motor = world.findComponent<FirstPersonMotor>();
  float perAxis = (motor ? motor->lookSpeed : 120.0f) * static_cast<float>(std::max(frameTime, 1e-3));
  out_.setAxis(world, "Mouse X", travel.x * kMouseDegreesPerPixel / perAxis);
  out_.setAxis(world, "Mouse Y", -travel.y * kMouseDegreesPerPixel / perAxis);

  out_.setHeld(world, "Fire1", mouseFire_ || touch.fireHeld());
  for (int taps = touch.takeScopeTaps(); taps > 0; --taps) world.input().driver().tap("Fire3");
  for (const auto& [code, control] : kControls) {
    bool held = false;
    for (const auto& [other, same] : kControls)
      if (std::string_view(same) == control) held = held || keyHeld(other, other);
    if (std::string_view(control) == "Escape") held = held || escapeWhileAway_;
    out_.setHeld(world, control, held);
  }
}

}  // namespace hunt::web
