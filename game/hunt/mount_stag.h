#pragma once
// The mountain animal: four targets MTarget1–4, thinks 100 to 499 steps, runs while the player is
// within 50, reacts within 5.

#include <vector>

#include "engine/core.h"
#include "engine/navigation.h"
#include "game/hunt/stag_behaviour.h"

namespace game {

class MountSTAG : public hunt::Component {
 public:
  bool Death = false;
  hunt::Ref<hunt::SceneObject> Player;
  std::vector<hunt::Ref<hunt::SceneObject>> Targets;
  hunt::Ref<hunt::SceneObject> targetPosition;
  int timethink = 0;
  float playerDist = 0;
  float distance = 0;
  float attacktime = kFirstReaction;

  static const StagTable kTable;

  void onStart() override;
  void onFrame() override;
  static void reflect(hunt::TypeBuilder<MountSTAG>& t);

 private:
  StagFields fields();

  hunt::Ref<hunt::NavigationAgent> agent;
  int index = 0;
};

}  // namespace game
