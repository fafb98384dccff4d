/*
 * Turns an eye into five inward-facing planes and a round far limit once, in the constructor, then
 * tests spheres and boxes against them. The tests err towards yes: a shape near a frustum corner
 * can pass every plane while lying outside, but none that reaches inside is turned away.
 */
#include "engine/render/visibility.h"

#include <algorithm>
#include <cmath>

namespace hunt {

ViewVolume::ViewVolume(const Eye& eye, float aspect, float fogEnd, ViewPart part) : position_(eye.position) {
  const Vec3 forward = eye.rotation * Vec3::forward();
  const Vec3 right = eye.rotation * Vec3::right();
  const Vec3 up = eye.rotation * Vec3::up();
  const float halfTan = std::tan(std::clamp(eye.fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad);
  const float wideTan = halfTan * std::max(aspect, 1e-3f);
  // A 90-degree view gives 1 / 0.577, so a thing 100 m away counts as about 173 m.
  zoom_ = halfTan / std::tan(30 * kDegToRad);
  farClip_ = eye.farClip;
  // The sees tests don't apply this by themselves; a caller passes it as `reach` to cut at the
  // fog.
  farthest_ = fogEnd > 0 ? std::min(eye.farClip, fogEnd) : eye.farClip;
  auto through = [&](Vec3 normal) { return Plane{normal.normalized(), -dot(normal.normalized(), position_)}; };
  // Each side's inward normal: the forward direction tilted against the side's edge of the view (or
  // of its part).
  sides_[0] = {forward, -dot(forward, position_) - std::max(0.0f, eye.nearClip)};
  // With `left` -1 and wideTan 1 the normal is forward + right, a plane leaning 45 degrees
  // outwards; with `left` 0 the plane runs down the view's middle.
  sides_[1] = through(forward * (-part.left * wideTan) + right);
  sides_[2] = through(forward * (part.right * wideTan) - right);
  sides_[3] = through(forward * (-part.bottom * halfTan) + up);
  sides_[4] = through(forward * (part.top * halfTan) - up);
}

bool ViewVolume::sees(const Sphere& s) const { return sees(s, farClip_); }

bool ViewVolume::sees(const Sphere& s, float reach) const {
  if ((s.centre - position_).length() - s.radius > reach) return false;
  for (const Plane& p : sides_)
    if (p.distance(s.centre) < -s.radius) return false;
  return true;
}

namespace {

// Gives p itself when p is inside, so a box around the eye is at distance 0.
Vec3 nearestPoint(const Box& b, Vec3 p) {
  return {std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y), std::clamp(p.z, b.min.z, b.max.z)};
}

}  // namespace

bool ViewVolume::sees(const Box& b, float reach) const {
  if ((nearestPoint(b, position_) - position_).length() > reach) return false;
  for (const Plane& p : sides_) {
    // The corner farthest along the plane's normal: when even it is outside, all of the box is.
    const Vec3 corner{p.normal.x >= 0 ? b.max.x : b.min.x, p.normal.y >= 0 ? b.max.y : b.min.y,
                      p.normal.z >= 0 ? b.max.z : b.min.z};
    if (p.distance(corner) < 0) return false;
  }
  return true;
}

float ViewVolume::apparentDistance(const Box& b) const {
  return apparentDistance((nearestPoint(b, position_) - position_).length());
}

}  // namespace hunt
