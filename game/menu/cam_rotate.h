#pragma once
// The menu camera: travels to the selected region's viewpoint, circling and watching a point of
// interest there. The selection is the menu controller's SwapeLevels, read every frame from the
// object named "MenuManager"; the camera's own commands change it without the controller's bounds.

#include "engine/core.h"

namespace game {

class MenuManager;

class CamRotate : public hunt::Component {
 public:
  hunt::Ref<hunt::SceneObject> target1;
  hunt::Ref<hunt::SceneObject> target2;
  hunt::Ref<hunt::SceneObject> target3;
  hunt::Ref<hunt::SceneObject> target4;
  hunt::Ref<hunt::SceneObject> DesertPos;
  hunt::Ref<hunt::SceneObject> MountainPos;
  hunt::Ref<hunt::SceneObject> SnowPos;
  hunt::Ref<hunt::SceneObject> JunglePos;
  float Speed = 0;  // orbit, degrees per second
  int Swape = 0;

  void SwapeCamPos();
  void NextLevel();
  void PrevLevel();
  void Jungle();
  void Desert();
  void Mountain();
  void Snow();

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<CamRotate>& t);

 private:
  MenuManager* menu();
  // Replaces `field` by the object of that name when there is one; says once when there is not.
  void take(hunt::Ref<hunt::SceneObject>& field, const char* name);

  float smooth = 5.5f;  // share of the remaining way covered per second
  hunt::Ref<MenuManager> menu_;
};

}  // namespace game
