#pragma once
// The aim camera: glides between a standard viewpoint ("Cam") and an aiming viewpoint ("Look"),
// switched by "Fire3", the same button that raises the rifle's scope. It moves after every per-frame
// update, so it follows where the viewpoints stand at the end of the frame.

#include "engine/core.h"

namespace game {

class CameraFollow : public hunt::Component {
 public:
  float Smooth = 10;  // glide rate: a frame time x Smooth of 1 or more lands at once
  bool aim = false;   // the aiming viewpoint is selected
  hunt::Ref<hunt::SceneObject> StandartPos;  // the object named "Cam", found at start
  hunt::Ref<hunt::SceneObject> LookAtPos;    // the object named "Look" if there is one, else the scene's value

  void onStart() override;
  void onAfterFrame() override;
  static void reflect(hunt::TypeBuilder<CameraFollow>& t);

 private:
  void glideTo(const hunt::SceneObject& target);
};

}  // namespace game
