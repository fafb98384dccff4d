/*
 * Turns pointers that go down, move and lift into a stick position, look travel, a held fire state
 * and a count of scope taps. pointerDown ties a pointer to one control until pointerUp or reset
 * drops it, so a finger that slides off its control keeps driving it. Look travel and taps pile up
 * until takeLook and takeScopeTaps hand them over and clear them.
 */
#include "desktop/touch_controls.h"

#include <algorithm>
#include <cmath>

namespace hunt::desktop {

namespace {

// Design-space layout.
constexpr Vec2 kStick{170, 630};
constexpr float kStickRadius = 110;
constexpr Vec2 kFire{1150, 620};
constexpr float kFireRadius = 75;
constexpr Vec2 kScope{1010, 705};
constexpr float kScopeRadius = 55;

Vec2 toScreen(Vec2 design, Vec2 size) { return {design.x * size.x / 1280, design.y * size.y / 800}; }
// The smaller axis scale keeps circles round while centres stretch per axis: at 2560 x 800 a
// radius of 110 stays 110, though the stick's centre moves to x = 340.
float toScreen(float r, Vec2 size) { return r * std::min(size.x / 1280, size.y / 800); }
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool TouchControls::pointerDown(long id, Vec2 p, Vec2 size) {
  Control control;
  // The buttons are tested first because they lie in the right half, which the look pad would
  // otherwise claim.
  if (distance(p, toScreen(kFire, size)) <= toScreen(kFireRadius, size)) {
    control = Control::Fire;
  } else if (distance(p, toScreen(kScope, size)) <= toScreen(kScopeRadius, size)) {
    control = Control::Scope;
    ++scopeTaps_;
  } else if (distance(p, toScreen(kStick, size)) <= toScreen(kStickRadius * 1.4f, size)) {
    control = Control::Stick;
    stickCentre_ = toScreen(kStick, size);
    stickKnob_ = p;
  } else if (p.x > size.x * 0.5f) {
    control = Control::Look;
  } else {
    return false;
  }
  touches_[id] = {control, p};
  // The landing point is already stored as last, so this adds no look travel, while a stick press
  // takes effect at once.
  pointerMove(id, p, size);
  return true;
}

void TouchControls::pointerMove(long id, Vec2 p, Vec2 size) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  Touch& t = it->second;
  if (t.control == Control::Look) look_ = look_ + (p - t.last);
  if (t.control == Control::Stick) {
    float r = toScreen(kStickRadius, size);
    Vec2 d = p - stickCentre_;
    float len = std::hypot(d.x, d.y);
    if (len > r) d = d * (r / len);
    stickKnob_ = stickCentre_ + d;
    // Screen y grows downwards, hence the sign. With r = 110, a pointer 220 above the centre is
    // cut to 110 and gives {0, 1}.
    move_ = {d.x / r, -d.y / r};
  }
  t.last = p;
}

void TouchControls::pointerUp(long id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  if (it->second.control == Control::Stick) move_ = {};
  touches_.erase(it);
}

void TouchControls::reset() {
  touches_.clear();
  move_ = look_ = {};
  scopeTaps_ = 0;
}

Vec2 TouchControls::takeLook() {
  Vec2 l = look_;
  look_ = {};
  return l;
}

bool TouchControls::fireHeld() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const auto& t) { return t.second.control == Control::Fire; });
}

int TouchControls::takeScopeTaps() {
  int n = scopeTaps_;
  scopeTaps_ = 0;
  return n;
}

TouchControls::Look TouchControls::look(Vec2 size) const {
  bool held = std::any_of(touches_.begin(), touches_.end(), [](const auto& t) { return t.second.control == Control::Stick; });
  Vec2 stick = toScreen(kStick, size);
  return {stick,
          held ? stickKnob_ : stick,
          toScreen(kFire, size),
          toScreen(kScope, size),
          toScreen(kStickRadius, size),
          toScreen(42, size),
          toScreen(kFireRadius, size),
          toScreen(kScopeRadius, size),
          toScreen(1, size),
          held,
          fireHeld()};
}

}  // namespace hunt::desktop
