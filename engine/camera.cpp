/*
 * Turns viewport points into world rays, finds the main camera and keeps the screen state that
 * both the rays and checkpoints use. The screen state is a world system: access through a mutable
 * world adds it when absent, while a const world falls back to a shared default.
 */
#include "engine/core/host_access.h"
#include "engine/camera.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace hunt {

Ray Camera::viewportPointToRay(Vec2 viewport) const {
  const Display& display = displayOf(world());
  float aspect =
      display.height > 0 ? static_cast<float>(display.width) / static_cast<float>(display.height) : 1.0f;
  // Half the image plane's height at distance 1. With 60 degrees this is tan(30) = 0.577; at
  // 1920x1080 the point (1, 0.5) then becomes the local vector (1.026, 0, 1) before it is
  // normalized.
  float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad);
  // In camera space the image plane sits one unit ahead, so the centre is exactly forward.
  Vec3 local{(viewport.x * 2 - 1) * halfHeight * aspect, (viewport.y * 2 - 1) * halfHeight, 1};
  Vec3 direction = transform().rotation() * local.normalized();
  return {transform().position(), direction.normalized()};
}

// Asked for every frame: the tagged objects' components are walked in place, with no list made.
Camera* Camera::main(const World& world) {
  Camera* found = nullptr;
  world.findWithTag(kMainCameraTag, [&found](const SceneObject& object) {
    for (const auto& c : object.components())
      if (c->alive() && c->is<Camera>())
        if (Camera* camera = kindCast<Camera>(c.get()); camera->enabled()) {
          found = camera;
          return true;
        }
    return false;
  });
  return found;
}

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip);
}

std::optional<std::string> Display::checkpointState(std::string&) const {
  // Written as an array, such as [1920,1080,false]; restoreCheckpointState reads by position, so
  // both must keep the same order.
  return nlohmann::json{width, height, cursorLocked}.dump();
}

bool Display::restoreCheckpointState(std::string_view state, std::string& error) {
  // An empty state leaves the current size and cursor setting as they are.
  if (state.empty()) return true;
  nlohmann::json j = nlohmann::json::parse(state);
  width = j.at(0).get<int>(), height = j.at(1).get<int>(), cursorLocked = j.at(2).get<bool>();
  if (width >= 1 && height >= 1) return true;
  error = "the checkpoint's screen has no size";
  return false;
}

Display& displayOf(World& world) { return systemOrAdd<Display>(world); }

const Display& displayOf(const World& world) {
  // A const world cannot be given a new system, so all worlds without a display share this
  // unchanging 1920x1080 one.
  static const Display kDefault;
  if (const Display* display = world.system<Display>()) return *display;
  return kDefault;
}

void registerCameraComponents(Registry& registry) { registry.add<Camera>("Camera"); }

void installCamera(WorldHost& world) { displayOf(world); }

}  // namespace hunt
