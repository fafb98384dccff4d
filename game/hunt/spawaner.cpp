#include "game/hunt/spawaner.h"

#include "game/common/scene_refs.h"
#include "game/progress/game_master.h"

namespace game {

void Spawaner::reflect(hunt::TypeBuilder<Spawaner>& t) {
  t.field("JungleSpawnpoints", &Spawaner::JungleSpawnpoints)
      .field("DesertSpawnpoints", &Spawaner::DesertSpawnpoints)
      .field("MountSpawnpoints", &Spawaner::MountSpawnpoints)
      .field("SnowSpawnpoints", &Spawaner::SnowSpawnpoints)
      .field("JStage", &Spawaner::JStage)
      .field("DStage", &Spawaner::DStage)
      .field("MStage", &Spawaner::MStage)
      .field("SStage", &Spawaner::SStage)
      .field("JL", &Spawaner::JL)
      .field("DL", &Spawaner::DL)
      .field("ML", &Spawaner::ML)
      .field("SL", &Spawaner::SL);
}

std::optional<Spawaner::Spawn> Spawaner::spawnFor(Region region, int levelInRegion) {
  const LevelInfo* level = levelInfo(region, levelInRegion);
  if (!level) return std::nullopt;
  return Spawn{level->animal, level->count};
}

void Spawaner::onStart() {
  // Level 9 is the third of the Desert; a number outside the catalogue sets no region's level.
  if (const LevelInfo* level = levelInfo(GameMaster::statics(world()).LevelNo)) {
    int* levels[] = {&JL, &DL, &ML, &SL};
    *levels[static_cast<int>(level->region)] = level->levelInRegion;
  }
  struct List {
    std::vector<hunt::Ref<hunt::SceneObject>>* points;
    const char* prefix;
  };
  for (List list : {List{&JungleSpawnpoints, "JSpawnpoints"}, List{&DesertSpawnpoints, "DSpawnpoints"},
                    List{&MountSpawnpoints, "MSpawnpoints"}, List{&SnowSpawnpoints, "SSpawnpoints"}}) {
    list.points->clear();
    for (int i = 1; i <= 10; ++i) list.points->push_back(findNamed(*this, list.prefix + std::to_string(i)));
  }
}

// A region spawns once, and its level then reads 100, which no region has: most frames only ask the
// catalogue.
void Spawaner::onFrame() {
  if (spawnFor(Region::Jungle, JL)) spawnRegion(Region::Jungle, JL, JStage, JungleSpawnpoints);
  if (spawnFor(Region::Desert, DL)) spawnRegion(Region::Desert, DL, DStage, DesertSpawnpoints);
  if (spawnFor(Region::Mountain, ML)) spawnRegion(Region::Mountain, ML, MStage, MountSpawnpoints);
  if (spawnFor(Region::Snow, SL)) spawnRegion(Region::Snow, SL, SStage, SnowSpawnpoints);
}

// A missing template or spawn point loses those animals but never repeats the spawn. Both were
// already named once: the template by the engine's load, a point by the lookup at start.
void Spawaner::spawnRegion(Region region, int& level, hunt::TemplateHandle& stage,
                           const std::vector<hunt::Ref<hunt::SceneObject>>& points) {
  std::optional<Spawn> found = spawnFor(region, level);
  if (!found) return;
  const Spawn spawn = *found;
  stage = {spawn.templateName, world().loadTemplate(spawn.templateName)};
  level = 100;
  int missing = stage ? 0 : spawn.count;
  for (int k = 0; stage && k < spawn.count; ++k) {
    const bool listed = k < static_cast<int>(points.size());
    hunt::SceneObject* point = listed ? points[k].get() : nullptr;
    if (!point) {
      // Only a point found at start and gone since is news here.
      if (listed && points[k].wasSet()) reportMissing("spawn point " + std::to_string(k + 1));
      continue;  // the scene's fault, said once; the animals that stand elsewhere still make a level
    }
    if (!world().instantiate(*stage.data, point->transform().position(), point->transform().rotation())) ++missing;
  }
  if (missing == 0) return;
  notCreated_ += missing;
  world().reportBrokenData("level " + std::to_string(GameMaster::statics(world()).LevelNo) + " cannot be won: " +
                           std::to_string(missing) + " of its " + std::to_string(spawn.count) + " animals (\"" +
                           hunt::shownValue(spawn.templateName) + "\") could not be created");
}

}  // namespace game
