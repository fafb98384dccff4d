/*
 * Turns pointer events into stick, look, fire and scope input, and draws the controls. A press
 * ties a pointer id to the control it landed on, and that tie holds until the pointer lifts or the
 * controls are reset, so later moves go to the same control wherever the pointer wanders. The
 * stick and the fire button are read as held state, while look travel and scope taps pile up until
 * a take call hands them over and clears them. Hit testing and drawing both get their circles from
 * spot, so they must be given the same screen size to agree.
 */
#include "engine/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/host_access.h"
#include "engine/design_space.h"
#include "engine/first_person.h"
#include "engine/render/frame_view.h"

namespace hunt {

namespace {

// Design-space layout: each control's middle, radius and the corner of the screen it holds by. The
// scope button sits above and left of the fire button, within the right thumb's reach and clear of
// the rifle, which the gun view draws from the lower middle to the bottom right corner.
struct Layout {
  Vec2 centre;
  float radius;
  UiAnchor anchor;
};
constexpr Layout kStick{{170, 630}, 110, UiAnchor::BottomLeft};
constexpr Layout kFire{{1150, 620}, 75, UiAnchor::BottomRight};
constexpr Layout kScope{{1040, 470}, 55, UiAnchor::BottomRight};

// The glyphs' sizes inside the controls, which keep their shape.
float toScreen(float r, Vec2 size) { return r * std::min(size.x / kDesignWidth, size.y / kDesignHeight); }
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
// The edge counts as inside. A reach of 1.4 on a radius of 110 accepts points up to 154 away.
bool within(Vec2 p, const TouchControls::Spot& s, float reach = 1) { return distance(p, s.centre) <= s.radius * reach; }
Color rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

}  // namespace

TouchControls::Spot TouchControls::spot(Control control, Vec2 size) {
  if (control == Control::Look) return {};
  const Layout& l = control == Control::Stick ? kStick : control == Control::Fire ? kFire : kScope;
  // Placement works on rectangles, so the circle goes in as its bounding square: the stick's is
  // {60, 520, 220, 220}. Taking the radius from the width alone relies on the anchored square
  // staying square.
  const Rect r =
      placeOnScreen({l.centre.x - l.radius, l.centre.y - l.radius, 2 * l.radius, 2 * l.radius}, l.anchor, size.x, size.y);
  return {{r.x + r.width / 2, r.y + r.height / 2}, r.width / 2};
}

bool TouchControls::onButton(Vec2 p, Vec2 size) {
  // The stick takes a thumb that lands a little off its ring.
  return within(p, spot(Control::Fire, size)) || within(p, spot(Control::Scope, size)) ||
         within(p, spot(Control::Stick, size), 1.4f);
}

// The buttons and the stick are tried before the look pad, because the fire and scope buttons lie
// over its half of the screen. A press that hits nothing is not recorded, so later moves and the
// release of that id are ignored.
bool TouchControls::pointerDown(long id, Vec2 p, Vec2 size) {
  Control control;
  if (within(p, spot(Control::Fire, size))) {
    control = Control::Fire;
  } else if (within(p, spot(Control::Scope, size))) {
    control = Control::Scope;
    // Counted on the press, so holding the button still makes one tap.
    ++scopeTaps_;
  } else if (const Spot stick = spot(Control::Stick, size); within(p, stick, 1.4f)) {
    control = Control::Stick;
    stickCentre_ = stick.centre;
    stickKnob_ = p;
  } else if (p.x > size.x * 0.5f) {
    control = Control::Look;
  } else {
    return false;
  }
  touches_[id] = {control, p};
  // Running a move at once deflects the stick for a thumb that lands off centre. For the look pad
  // it adds nothing, since the last point is already p.
  pointerMove(id, p, size);
  return true;
}

void TouchControls::pointerMove(long id, Vec2 p, Vec2 size) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  Touch& t = it->second;
  if (t.control == Control::Look) look_ = look_ + (p - t.last);
  if (t.control == Control::Stick) {
    float r = spot(Control::Stick, size).radius;
    Vec2 d = p - stickCentre_;
    float len = std::hypot(d.x, d.y);
    // Pulls the knob back to the ring while keeping its direction: with r = 110, an offset of
    // (220, 0) becomes (110, 0) and the stick reads (1, 0). The test also keeps a zero length out
    // of the division.
    if (len > r) d = d * (r / len);
    stickKnob_ = stickCentre_ + d;
    // Screen y grows downwards, so it is negated to make up positive.
    move_ = {d.x / r, -d.y / r};
  }
  t.last = p;
}

void TouchControls::pointerUp(long id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  // Only the stick springs back. Look travel and scope taps gathered so far stay until they are
  // taken.
  if (it->second.control == Control::Stick) move_ = {};
  touches_.erase(it);
}

// Also drops input not yet taken. The knob's position can stay, as draw reads it only while a
// stick touch is held.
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

// Asks the live touches, so with two fingers on the button, lifting one keeps it held.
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
  const Spot stick = spot(Control::Stick, size);
  Draw2D::circle(out, stick.centre, stick.radius, fill);
  Draw2D::circle(out, stick.centre, stick.radius, ring, 3);
  bool held = std::any_of(touches_.begin(), touches_.end(), [](const auto& t) { return t.second.control == Control::Stick; });
  Draw2D::circle(out, held ? stickKnob_ : stick.centre, toScreen(42, size), strong);

  const Spot fire = spot(Control::Fire, size);
  Draw2D::circle(out, fire.centre, fire.radius, fireHeld() ? rgba(200, 60, 40, 170) : rgba(160, 40, 30, 110));
  Draw2D::circle(out, fire.centre, fire.radius, ring, 3);
  // A bullet's silhouette says "fire" without words.
  float u = toScreen(10, size);
  // Fill body in before anything else is added to the list: growth can move the elements and leave
  // this reference dangling.
  Draw2D& body = out.emplace_back();
  body.kind = Draw2D::Kind::RoundedRect;
  // The case runs from 1.5u above the centre to 3u below it, and the circle added next sits on its
  // top edge as the rounded nose.
  body.rect = {fire.centre.x - u, fire.centre.y - u * 1.5f, u * 2, u * 4.5f};
  body.radius = u * 0.3f;
  body.color = strong;
  Draw2D::circle(out, {fire.centre.x, fire.centre.y - u * 1.5f}, u, strong);

  const Spot scope = spot(Control::Scope, size);
  const Vec2 c = scope.centre;
  Draw2D::circle(out, c, scope.radius, fill);
  Draw2D::circle(out, c, scope.radius, ring, 3);
  Draw2D::circle(out, c, toScreen(24, size), strong, 3);
  Draw2D::line(out, {c.x - toScreen(34, size), c.y}, {c.x + toScreen(34, size), c.y}, strong, 2);
  Draw2D::line(out, {c.x, c.y - toScreen(34, size)}, {c.x, c.y + toScreen(34, size)}, strong, 2);
}

TouchControls& touchControlsOf(World& world) { return systemOrAdd<TouchControls>(world); }

}  // namespace hunt
