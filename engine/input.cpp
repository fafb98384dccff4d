/*
 * Turns queued input changes into the state the game polls. Each driver call first informs the
 * observer, then appends one or two changes to pending_, which beginFrame drains through apply
 * into the controls, axes and pointer. Held flags, axis values and the pointer position carry over
 * between frames, while down, up and typed-key results last only until the next beginFrame, so
 * running it twice before the game reads would lose them.
 */
#include "engine/input.h"

#include <utility>

namespace hunt {

void InputDriver::press(std::string_view control) {
  tell({InputEvent::Kind::Press, control, 0, {}});
  pending_.push_back({Change::Kind::Press, std::string(control)});
}

void InputDriver::release(std::string_view control) {
  tell({InputEvent::Kind::Release, control, 0, {}});
  pending_.push_back({Change::Kind::Release, std::string(control)});
}

void InputDriver::tap(std::string_view control) {
  tell({InputEvent::Kind::Tap, control, 0, {}});
  pending_.push_back({Change::Kind::Press, std::string(control)});
  // The release waits one frame; applied together with the press, it would leave getButton false
  // for the whole frame. Two taps queued before the same frame merge into one, since setHeld
  // ignores the second press and then the second release.
  pending_.push_back({Change::Kind::Release, std::string(control), 0, {}, 1});
}

void InputDriver::setAxis(std::string_view axis, float value) {
  tell({InputEvent::Kind::Axis, axis, value, {}});
  pending_.push_back({Change::Kind::Axis, std::string(axis), value});
}

void InputDriver::setPointer(Vec2 position) {
  tell({InputEvent::Kind::Pointer, {}, 0, position});
  pending_.push_back({Change::Kind::Pointer, {}, 0, position});
}

void InputDriver::setPointerDown(bool down) {
  tell({InputEvent::Kind::PointerDown, {}, down ? 1.0f : 0.0f, {}});
  pending_.push_back({Change::Kind::PointerDown, {}, down ? 1.0f : 0.0f});
}

void InputDriver::tapPointer() {
  tell({InputEvent::Kind::PointerTap, {}, 0, {}});
  pending_.push_back({Change::Kind::PointerDown, {}, 1.0f});
  pending_.push_back({Change::Kind::PointerDown, {}, 0.0f, {}, 1});
}

void InputDriver::typeKey(std::string_view key) {
  tell({InputEvent::Kind::TypedKey, key, 0, {}});
  pending_.push_back({Change::Kind::TypedKey, std::string(key)});
}

void Input::beginFrame() {
  // Edges are cleared before the queue is applied, because apply sets them again for this frame;
  // held is left alone.
  for (auto& [name, state] : controls_) state.down = state.up = false;
  pointerDownThisFrame_ = pointerUpThisFrame_ = false;
  keyAsked_ = false;
  typedKey_.clear();

  // Applied in the order they were queued, so a press and release in one frame both show. What is
  // due later stays in the queue, in its order, and the queue keeps its room for the next frame's.
  std::vector<InputDriver::Change>& pending = driver_.pending_;
  size_t kept = 0;
  for (size_t i = 0; i < pending.size(); ++i) {
    InputDriver::Change& change = pending[i];
    if (change.delayFrames <= 0) {
      apply(change);
      continue;
    }
    // A delay of 1 becomes 0 here, so the change is kept now and applied by the next call.
    --change.delayFrames;
    // Skipped when the slot is already right, as moving a string onto itself may lose its text.
    if (kept != i) pending[kept] = std::move(change);
    ++kept;
  }
  pending.resize(kept);
}

void Input::apply(const InputDriver::Change& change) {
  using Kind = InputDriver::Change::Kind;
  switch (change.kind) {
    case Kind::Press: setHeld(change.name, true); break;
    case Kind::Release: setHeld(change.name, false); break;
    case Kind::Axis: axes_.insert_or_assign(change.name, change.value); break;
    case Kind::Pointer: pointer_ = change.position; break;
    // With several keys typed in one frame, the last one queued wins.
    case Kind::TypedKey: typedKey_ = change.name; break;
    case Kind::PointerDown: {
      bool down = change.value != 0;
      // Repeating the current state raises no edge.
      if (down == pointerHeld_) break;
      pointerHeld_ = down;
      (down ? pointerDownThisFrame_ : pointerUpThisFrame_) = true;
      break;
    }
  }
}

void Input::setHeld(const std::string& name, bool held) {
  auto it = controls_.find(name);
  if (!held) {
    // Releasing a control that is unknown or not held does nothing, so up always follows a real
    // press.
    if (it == controls_.end() || !it->second.held) return;
    it->second.held = false;
    it->second.up = true;
    return;
  }
  if (it == controls_.end()) it = controls_.try_emplace(name).first;
  // A repeated press of a held control does not report down again.
  if (it->second.held) return;
  it->second.held = true;
  it->second.down = true;
}

float Input::getAxis(std::string_view axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::getButton(std::string_view control) const {
  auto it = controls_.find(control);
  return it != controls_.end() && it->second.held;
}

bool Input::getButtonDown(std::string_view control) const {
  auto it = controls_.find(control);
  return it != controls_.end() && it->second.down;
}

bool Input::getButtonUp(std::string_view control) const {
  auto it = controls_.find(control);
  return it != controls_.end() && it->second.up;
}

}  // namespace hunt
