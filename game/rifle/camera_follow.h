#pragma once
// The aim camera: glides between a standard viewpoint ("Cam") and an aiming viewpoint ("Look"),
// switched by "Fire3", the same button that raises the rifle's scope. It moves after every per-frame
// update, so it follows where the viewpoints stand at the end of the frame.

#include "engine/core.h"
#include "game/common/scene_refs.h"

namespace game {

class CameraFollow : public hunt::Component {
 public:
  float Smooth = 10;  // glide rate: a frame time x Smooth of 1 or more lands at once
  bool aim = false;   // the aiming viewpoint is selected
  SceneRef<hunt::SceneObject> StandartPos{"StandartPos"};  // the object named "Cam", found at start
  // The object named "Look" if there is one, else the scene's value.
  SceneRef<hunt::SceneObject> LookAtPos{"LookAtPos (an object named \"Look\")"};

  void onStart() override;
  void onAfterFrame() override;
  static void reflect(hunt::TypeBuilder<CameraFollow>& t);

 private:
  void glideTo(const hunt::SceneObject& target);
};

}  // namespace game
