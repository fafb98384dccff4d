#pragma once
// Cameras and the screen they draw on. The main camera is the first active, enabled camera on an
// object tagged "MainCamera". Viewport points run from (0, 0) at the bottom left to (1, 1) at the top
// right; the ray through (0.5, 0.5) is the camera's forward.

#include "engine/core.h"

namespace hunt {

// The tag of the objects whose camera draws the screen.
inline constexpr std::string_view kMainCameraTag = "MainCamera";

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;

  // The ray from the camera's position through a viewport point, at the display's aspect ratio.
  Ray viewportPointToRay(Vec2 viewport) const;

  static Camera* main(const World& world);
  static void reflect(TypeBuilder<Camera>& t);
};

// The size of the screen in pixels (the window's, or the runner's fixed one).
class Display : public EngineSystem {
 public:
  int width = 1920;
  int height = 1080;
  // The game asks for the mouse cursor to be held in the window and hidden (first-person looking).
  bool cursorLocked = false;

  std::optional<std::string> checkpointState(std::string& whyNot) const override;
  bool restoreCheckpointState(std::string_view state, std::string& error) override;
};

// The display of a world; a default one when none was installed.
Display& displayOf(World& world);
const Display& displayOf(const World& world);

void registerCameraComponents(Registry& registry);
// Adds the Display.
void installCamera(WorldHost& world);

}  // namespace hunt
