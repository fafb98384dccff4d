/*
 * Records debug lines and spheres under the world's frame count, and walks the object tree so that
 * gizmo sources can add theirs. Recording first drops what an earlier frame left, and reading
 * hides it, so nothing has to clear the lists between frames.
 */
#include "engine/core/host_access.h"
#include "engine/debug_draw.h"

#include <exception>

namespace hunt {

namespace {

void drawObjectGizmos(SceneObject& object, DebugDraw& draw, World& world) {
  if (!object.alive() || !object.activeInHierarchy()) return;
  for (const ComponentPtr& c : object.components()) {
    if (!c->alive() || !c->enabled()) continue;
    // GizmoSource is not a Component, so this casts across to a component's other base.
    auto* source = dynamic_cast<GizmoSource*>(c.get());
    if (!source) continue;
    // A broken gizmo must not take the editor's other aids with it.
    try {
      source->onDrawGizmos(draw);
    } catch (const std::exception& e) {
      world.diagnose("onDrawGizmos of " + c->typeName() + " on " + object.path() + " failed: " + e.what());
    }
  }
  // Copied: a gizmo that adds objects must not invalidate the walk.
  std::vector<SceneObject*> children(object.children().begin(), object.children().end());
  for (SceneObject* child : children) drawObjectGizmos(*child, draw, world);
}

}  // namespace

bool DebugDraw::isCurrent() const { return !world_ || world_->time().frameCount == frame_; }

// With frame_ at 7 and the world at frame 8, the first drawing call empties both lists and stores
// 8; later calls in that frame only append.
void DebugDraw::startFrameIfNew() {
  if (isCurrent()) return;
  clear();
  frame_ = world_->time().frameCount;
}

void DebugDraw::drawLine(Vec3 from, Vec3 to, Color color) {
  startFrameIfNew();
  lines_.push_back({from, to, color});
}

void DebugDraw::sphere(Vec3 center, float radius, Color color, bool solid) {
  startFrameIfNew();
  spheres_.push_back({center, radius, color, solid});
}

const std::vector<DebugDraw::Line>& DebugDraw::lines() const {
  // A const reader cannot clear, so stale lines stay stored behind this shared empty list.
  static const std::vector<Line> kNone;
  return isCurrent() ? lines_ : kNone;
}

const std::vector<DebugDraw::Sphere>& DebugDraw::spheres() const {
  static const std::vector<Sphere> kNone;
  return isCurrent() ? spheres_ : kNone;
}

void DebugDraw::drawGizmos(World& world) {
  // roots() returns its own vector, so a gizmo that creates root objects does not disturb this
  // loop.
  for (SceneObject* root : world.roots()) drawObjectGizmos(*root, *this, world);
}

DebugDraw& debugDrawOf(World& world) { return systemOrAdd<DebugDraw>(world, world); }

void installDebugDraw(WorldHost& world) { debugDrawOf(world); }

}  // namespace hunt
