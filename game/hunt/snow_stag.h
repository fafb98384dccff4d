#pragma once
// The snow animal: five targets STarget1–5, thinks 100 to 399 steps, runs while the player is within
// 30 and reacts, without turning, for as long as the player stays within 2. It heads for a new target
// as soon as it picks one and always ends its step headed for its target.

#include <vector>

#include "engine/core.h"
#include "engine/navigation.h"
#include "game/hunt/stag_behaviour.h"

namespace game {

class SnowStag : public hunt::Component {
 public:
  bool Death = false;
  hunt::Ref<hunt::SceneObject> Player;
  std::vector<hunt::Ref<hunt::SceneObject>> Targets;
  hunt::Ref<hunt::SceneObject> targetPosition;
  int timethink = 0;
  float playerDist = 0;
  float distance = 0;

  static const StagTable kTable;

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<SnowStag>& t);

 private:
  StagFields fields();

  hunt::Ref<hunt::NavigationAgent> agent;
  int index = 0;
};

}  // namespace game
