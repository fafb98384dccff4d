#include "web/page_input.h"

#include <algorithm>
#include <cmath>

namespace hunt::web {

namespace {

// Degrees the view turns per pixel of mouse travel, as in the window.
constexpr float kMouseDegreesPerPixel = 0.12f;
constexpr long kMouse = -1;

std::string controlOf(const std::string& code) {
  if (code == "ShiftLeft" || code == "ShiftRight") return "Fire2";
  if (code == "Space") return "Jump";
  if (code == "Escape") return "Escape";
  if (code == "KeyF") return "F";
  return "";
}

}  // namespace

bool PageInput::touchControlsShown(const World& world) const {
  SceneObject* player = world.findWithTag("Player");
  return player && player->getComponent<FirstPersonMotor>() && !panelShowing(world);
}

bool PageInput::wantsLock(const World& world) const { return touchControlsShown(world); }

bool PageInput::onButtonControl(Vec2 p) const {
  const desktop::TouchControls::Look l = touch_.look(size_);
  auto within = [p](Vec2 c, float r) { return std::hypot(p.x - c.x, p.y - c.y) <= r; };
  return within(l.stick, l.stickRadius * 1.4f) || within(l.fire, l.fireRadius) || within(l.scope, l.scopeRadius);
}

void PageInput::key(const std::string& code, bool down) { keys_[code] = down; }

void PageInput::pointerLockChanged(bool locked) {
  locked_ = locked;
  touch_.pointerUp(kMouse);  // the press that asked for the lock is no drag of the look pad
  mouseFire_ = false;
  mouseTravel_ = {};
}

void PageInput::mouseMove(World& world, Vec2 position, Vec2 travel) {
  if (locked_) {
    mouseTravel_ = mouseTravel_ + travel;
    return;
  }
  pointer_ = position;
  world.input().driver().setPointer(position);
  touch_.pointerMove(kMouse, position, size_);
}

void PageInput::mouseButton(World& world, int button, bool down, Vec2 position) {
  if (locked_) {
    if (button == 0) mouseFire_ = down;
    if (button == 2) setHeld(world, "Fire3", down);
    return;
  }
  if (button == 2) setHeld(world, "Fire3", down);
  if (button != 0) return;
  pointer_ = position;
  if (down)
    press(world, kMouse, position);
  else
    release(world, kMouse, position);
}

void PageInput::finger(World& world, long id, int phase, Vec2 position) {
  if (phase == 0) press(world, id, position);
  if (phase == 1) touch_.pointerMove(id, position, size_);
  if (phase == 2) release(world, id, position);
}

// A press goes to what lies on top: an engine UI button, else the touch controls, else the
// immediate-mode GUI (which sees every press).
void PageInput::press(World& world, long id, Vec2 p) {
  InputDriver& driver = world.input().driver();
  driver.setPointer(p);
  driver.setPointerDown(true);
  if (Button* b = buttonAt(world, p)) {
    pressedButton_[id] = b;
    return;
  }
  if (touchControlsShown(world)) touch_.pointerDown(id, p, size_);
}

void PageInput::release(World& world, long id, Vec2 p) {
  InputDriver& driver = world.input().driver();
  driver.setPointer(p);
  driver.setPointerDown(false);
  touch_.pointerUp(id);
  auto it = pressedButton_.find(id);
  if (it == pressedButton_.end()) return;
  Button* pressed = it->second.get();
  pressedButton_.erase(it);
  // Only a release over the same button clicks it.
  if (pressed && buttonAt(world, p) == pressed) pressed->click();
}

bool PageInput::keyHeld(const char* a, const char* b) const {
  auto held = [this](const char* k) {
    auto it = keys_.find(k);
    return it != keys_.end() && it->second;
  };
  return held(a) || held(b);
}

void PageInput::apply(World& world, double frameTime) {
  if (!touchControlsShown(world)) touch_.reset();
  float h = (keyHeld("KeyD", "ArrowRight") ? 1.0f : 0.0f) - (keyHeld("KeyA", "ArrowLeft") ? 1.0f : 0.0f) + touch_.move().x;
  float v = (keyHeld("KeyW", "ArrowUp") ? 1.0f : 0.0f) - (keyHeld("KeyS", "ArrowDown") ? 1.0f : 0.0f) + touch_.move().y;
  setAxis(world, "Horizontal", std::clamp(h, -1.0f, 1.0f));
  setAxis(world, "Vertical", std::clamp(v, -1.0f, 1.0f));

  // The motor turns by axis x lookSpeed x frame time; give it the axis that turns by the travel.
  Vec2 travel = mouseTravel_ + touch_.takeLook() * 1.5f;
  mouseTravel_ = {};
  const FirstPersonMotor* motor = world.findComponent<FirstPersonMotor>();
  float perAxis = (motor ? motor->lookSpeed : 120.0f) * static_cast<float>(std::max(frameTime, 1e-3));
  setAxis(world, "Mouse X", travel.x * kMouseDegreesPerPixel / perAxis);
  setAxis(world, "Mouse Y", -travel.y * kMouseDegreesPerPixel / perAxis);

  setHeld(world, "Fire1", mouseFire_ || touch_.fireHeld());
  for (int taps = touch_.takeScopeTaps(); taps > 0; --taps) world.input().driver().tap("Fire3");
  for (const char* code : {"ShiftLeft", "Space", "Escape", "KeyF"}) {
    std::string control = controlOf(code);
    setHeld(world, control, keyHeld(code, code == std::string("ShiftLeft") ? "ShiftRight" : code));
  }
}

void PageInput::setAxis(World& world, const std::string& name, float value) {
  auto it = axes_.find(name);
  if (it != axes_.end() && it->second == value) return;
  axes_[name] = value;
  world.input().driver().setAxis(name, value);
}

void PageInput::setHeld(World& world, const std::string& name, bool held) {
  auto it = held_.find(name);
  if ((it == held_.end() && !held) || (it != held_.end() && it->second == held)) return;
  held_[name] = held;
  if (held)
    world.input().driver().press(name);
  else
    world.input().driver().release(name);
}

}  // namespace hunt::web
