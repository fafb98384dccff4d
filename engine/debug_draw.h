#pragma once
// Debug lines and gizmos: the editor's drawing aids. A running game shows none of them; they are
// recorded so tests can see what would be drawn.

#include <string>
#include <vector>

#include "engine/core.h"

namespace hunt {

class DebugDraw;

// A component that marks itself in the editor's gizmo pass.
class GizmoSource {
 public:
  virtual ~GizmoSource() = default;
  virtual void onDrawGizmos(DebugDraw& draw) = 0;
};

class DebugDraw : public EngineSystem {
 public:
  struct Line {
    Vec3 from, to;
    Color color;
  };
  struct Sphere {
    Vec3 center;
    float radius;
    Color color;
    bool solid;
  };

  DebugDraw() = default;
  // Bound to a world, the drawing of a frame is dropped at the start of the next one; unbound, it
  // stays until clear().
  explicit DebugDraw(const World& world) : world_(&world) {}

  void drawLine(Vec3 from, Vec3 to, Color color = {1, 1, 1, 1});
  void sphere(Vec3 center, float radius, Color color, bool solid = true);
  // The editor's gizmo pass: every active GizmoSource component of the world draws.
  void drawGizmos(World& world);

  // What was drawn this frame.
  const std::vector<Line>& lines() const;
  const std::vector<Sphere>& spheres() const;
  void frameStep(World&) override {}
  void clear() {
    lines_.clear();
    spheres_.clear();
  }

 private:
  bool isCurrent() const;
  void startFrameIfNew();

  const World* world_ = nullptr;
  long frame_ = 0;  // the frame the recorded drawing belongs to
  std::vector<Line> lines_;
  std::vector<Sphere> spheres_;
};

DebugDraw& debugDrawOf(World& world);
void installDebugDraw(WorldHost& world);

}  // namespace hunt
