#include "game/progress/game_master.h"

#include "game/common/scene_refs.h"
#include "game/menu/sound_player_script.h"
#include "game/progress/levels.h"

namespace game {

void GameMaster::reflect(hunt::TypeBuilder<GameMaster>& t) {
  t.staticField("LevelNo", &Statics::LevelNo).field("LoadingPanel", &GameMaster::LoadingPanel);
  for (const LevelInfo& level : levelCatalogue())
    t.command(launchCommandName(level), &GameMaster::launch, levelNumber(level));
}

// In the menu the launcher would also keep a once-a-second "ShowAd" tick, but it has no command of
// that name: every tick would call nothing, and the scheduler would warn about it at each menu start.
// So no tick is scheduled; the ads come from the menu's own buttons.
void GameMaster::onStart() {
  obj = getComponent<SoundPlayerScript>();
  setActive(*this, LoadingPanel, false, "LoadingPanel");
  if (world().sceneName() != "menu") return;
  log("Menu Scene is running");
}

void GameMaster::launch(int level) {
  if (SoundPlayerScript* click = obj.get())
    click->PlayButtonClickSound();
  else
    reportMissing("SoundPlayerScript on its own object");
  statics(world()).LevelNo = level;
  startRoutine(LoadLevel());
  world().loadScene("PlayGame");
}

hunt::Routine GameMaster::LoadLevel() {
  setActive(*this, LoadingPanel, true, "LoadingPanel");
  co_await hunt::waitSeconds(2);
  co_await hunt::waitSeconds(1);
}

}  // namespace game
