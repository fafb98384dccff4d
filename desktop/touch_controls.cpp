#include "desktop/touch_controls.h"

#include <imgui.h>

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
float toScreen(float r, Vec2 size) { return r * std::min(size.x / 1280, size.y / 800); }
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
ImVec2 im(Vec2 v) { return {v.x, v.y}; }

}  // namespace

bool TouchControls::pointerDown(long id, Vec2 p, Vec2 size) {
  Control control;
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

void TouchControls::draw(ImDrawList* list, Vec2 size) const {
  const ImU32 ring = IM_COL32(255, 255, 255, 90), fill = IM_COL32(20, 30, 20, 70), strong = IM_COL32(255, 255, 255, 150);
  Vec2 stick = toScreen(kStick, size);
  list->AddCircleFilled(im(stick), toScreen(kStickRadius, size), fill, 48);
  list->AddCircle(im(stick), toScreen(kStickRadius, size), ring, 48, 3);
  bool held = std::any_of(touches_.begin(), touches_.end(), [](const auto& t) { return t.second.control == Control::Stick; });
  list->AddCircleFilled(im(held ? stickKnob_ : stick), toScreen(42, size), strong, 32);

  Vec2 fire = toScreen(kFire, size);
  list->AddCircleFilled(im(fire), toScreen(kFireRadius, size), fireHeld() ? IM_COL32(200, 60, 40, 170) : IM_COL32(160, 40, 30, 110), 48);
  list->AddCircle(im(fire), toScreen(kFireRadius, size), ring, 48, 3);
  // A bullet's silhouette says "fire" without words.
  float u = toScreen(10, size);
  list->AddRectFilled(ImVec2(fire.x - u, fire.y - u * 1.5f), ImVec2(fire.x + u, fire.y + u * 3), strong, u * 0.3f);
  list->AddCircleFilled(ImVec2(fire.x, fire.y - u * 1.5f), u, strong, 16);

  Vec2 scope = toScreen(kScope, size);
  list->AddCircleFilled(im(scope), toScreen(kScopeRadius, size), fill, 40);
  list->AddCircle(im(scope), toScreen(kScopeRadius, size), ring, 40, 3);
  list->AddCircle(im(scope), toScreen(24, size), strong, 32, 3);
  list->AddLine(ImVec2(scope.x - toScreen(34, size), scope.y), ImVec2(scope.x + toScreen(34, size), scope.y), strong, 2);
  list->AddLine(ImVec2(scope.x, scope.y - toScreen(34, size)), ImVec2(scope.x, scope.y + toScreen(34, size)), strong, 2);
}

}  // namespace hunt::desktop
