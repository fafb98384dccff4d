#pragma once
// Creates the level's animals once, in the first frame of the hunt, at the first spawn points of the
// level's region.

#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "game/progress/levels.h"

namespace game {

class Spawaner : public hunt::Component {
 public:
  std::vector<hunt::Ref<hunt::SceneObject>> JungleSpawnpoints, DesertSpawnpoints, MountSpawnpoints, SnowSpawnpoints;
  hunt::TemplateHandle JStage, DStage, MStage, SStage;
  // Level within the region being played; 0 for the others; 100 once its animals exist.
  int JL = 0, DL = 0, ML = 0, SL = 0;

  struct Spawn {
    const char* templateName;
    int count;
  };
  // What the `levelInRegion`th level of a region spawns, from the level catalogue; nothing for a level
  // the region does not have.
  static std::optional<Spawn> spawnFor(Region region, int levelInRegion);

  void onStart() override;
  void onFrame() override;
  // Animals of this level that could not be made (a broken or missing template, the world's object
  // limit): while any are missing, the level cannot count as won.
  int animalsNotCreated() const { return notCreated_; }
  static void reflect(hunt::TypeBuilder<Spawaner>& t);

 private:
  int notCreated_ = 0;
  void spawnRegion(Region region, int& level, hunt::TemplateHandle& stage,
                   const std::vector<hunt::Ref<hunt::SceneObject>>& points);
};

}  // namespace game
