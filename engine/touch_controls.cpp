#include "engine/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/host_access.h"
#include "engine/first_person.h"
#include "engine/render/frame_view.h"

namespace hunt {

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
Color rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

}  // namespace

bool TouchControls::onButton(Vec2 p, Vec2 size) {
  return distance(p, toScreen(kFire, size)) <= toScreen(kFireRadius, size) ||
         distance(p, toScreen(kScope, size)) <= toScreen(kScopeRadius, size) ||
         distance(p, toScreen(kStick, size)) <= toScreen(kStickRadius * 1.4f, size);
}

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

bool TouchControls::shown(World& world) {
  return !touchControlsOf(world).hidden && world.findComponent<FirstPersonMotor>() && !frameViewOf(world).panelShown();
}

// Made in place in the list: a drawn frame makes these every frame.
void TouchControls::draw(std::vector<Draw2D>& out, Vec2 size) const {
  const Color ring = rgba(255, 255, 255, 90), fill = rgba(20, 30, 20, 70), strong = rgba(255, 255, 255, 150);
  Vec2 stick = toScreen(kStick, size);
  Draw2D::circle(out, stick, toScreen(kStickRadius, size), fill);
  Draw2D::circle(out, stick, toScreen(kStickRadius, size), ring, 3);
  bool held = std::any_of(touches_.begin(), touches_.end(), [](const auto& t) { return t.second.control == Control::Stick; });
  Draw2D::circle(out, held ? stickKnob_ : stick, toScreen(42, size), strong);

  Vec2 fire = toScreen(kFire, size);
  Draw2D::circle(out, fire, toScreen(kFireRadius, size), fireHeld() ? rgba(200, 60, 40, 170) : rgba(160, 40, 30, 110));
  Draw2D::circle(out, fire, toScreen(kFireRadius, size), ring, 3);
  // A bullet's silhouette says "fire" without words.
  float u = toScreen(10, size);
  Draw2D& body = out.emplace_back();
  body.kind = Draw2D::Kind::RoundedRect;
  body.rect = {fire.x - u, fire.y - u * 1.5f, u * 2, u * 4.5f};
  body.radius = u * 0.3f;
  body.color = strong;
  Draw2D::circle(out, {fire.x, fire.y - u * 1.5f}, u, strong);

  Vec2 scope = toScreen(kScope, size);
  Draw2D::circle(out, scope, toScreen(kScopeRadius, size), fill);
  Draw2D::circle(out, scope, toScreen(kScopeRadius, size), ring, 3);
  Draw2D::circle(out, scope, toScreen(24, size), strong, 3);
  Draw2D::line(out, {scope.x - toScreen(34, size), scope.y}, {scope.x + toScreen(34, size), scope.y}, strong, 2);
  Draw2D::line(out, {scope.x, scope.y - toScreen(34, size)}, {scope.x, scope.y + toScreen(34, size)}, strong, 2);
}

TouchControls& touchControlsOf(World& world) { return systemOrAdd<TouchControls>(world); }

}  // namespace hunt
