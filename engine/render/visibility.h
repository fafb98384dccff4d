#pragma once
// What an eye can see: its view frustum, cut short where the fog has hidden everything, and how far a
// thing looks at the eye's field of view (a zoomed scope brings far things near, and they keep their
// detail). Painters cull and pick levels of detail with it; nothing here touches a GPU.

#include <array>

#include "engine/render/frame_view.h"

namespace hunt {

struct Sphere {
  Vec3 centre;
  float radius = 0;
};

struct Box {
  Vec3 min, max;
};

// A part of the view, in the view's own -1 to 1 across (left to right) and up (bottom to top).
struct ViewPart {
  float left = -1, right = 1, bottom = -1, top = 1;
};

class ViewVolume {
 public:
  // `aspect` is width over height; `fogEnd` <= 0 means no fog. `part`: only what that part of the
  // view shows (the zoom and the distances stay the whole view's).
  ViewVolume(const Eye& eye, float aspect, float fogEnd, ViewPart part = {});

  // Whether any of it may lie inside the frustum and nearer than `reach` (the far clip when left out).
  bool sees(const Sphere& s) const;
  bool sees(const Sphere& s, float reach) const;
  bool sees(const Box& b, float reach) const;

  // Distance from the eye, as it looks at the view's zoom: the real distance at a 60-degree field
  // of view, a quarter of it through a 15-degree scope.
  float apparentDistance(float distance) const { return distance * zoom_; }
  float apparentDistance(const Box& b) const;

  Vec3 position() const { return position_; }
  // Where nothing more is seen: the far clip, or the end of the fog when nearer.
  float farthest() const { return farthest_; }
  float farClip() const { return farClip_; }

 private:
  struct Plane {
    Vec3 normal;  // pointing into the volume
    float offset;
    float distance(Vec3 p) const { return dot(normal, p) + offset; }
  };
  std::array<Plane, 5> sides_{};  // near, left, right, bottom, top; the far cut is a sphere
  Vec3 position_;
  float zoom_ = 1;
  float farthest_ = 1000, farClip_ = 1000;
};

}  // namespace hunt
