#pragma once
// Editor markers: a solid sphere of radius 1 at the object's position, yellow (DrawGizmozz) or red
// (DrawGizmozz1). They draw only in the editor's gizmo pass; a running game shows nothing.

#include "engine/core.h"
#include "engine/debug_draw.h"

namespace game {

class GizmoMarker : public hunt::Component, public hunt::GizmoSource {
 public:
  static constexpr float kRadius = 1;

  explicit GizmoMarker(hunt::Color color) : color_(color) {}
  void onDrawGizmos(hunt::DebugDraw& draw) override;
  hunt::Color color() const { return color_; }

 private:
  hunt::Color color_;
};

class DrawGizmozz : public GizmoMarker {
 public:
  static constexpr hunt::Color kYellow{1, 1, 0, 1};
  DrawGizmozz() : GizmoMarker(kYellow) {}
};

class DrawGizmozz1 : public GizmoMarker {
 public:
  static constexpr hunt::Color kRed{1, 0, 0, 1};
  DrawGizmozz1() : GizmoMarker(kRed) {}
};

}  // namespace game
