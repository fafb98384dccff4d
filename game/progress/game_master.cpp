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

// In the menu the launcher also keeps a once-a-second "ShowAd" tick. The launcher has no command of
// that name, so every tick would find nothing to call: the tick is only scheduled when the command
// exists, and a menu start says nothing a player could not act on.
void GameMaster::onStart() {
  obj = getComponent<SoundPlayerScript>();
  setActive(*this, LoadingPanel, false, "LoadingPanel");
  if (world().sceneName() != "menu") return;
  log("Menu Scene is running");
  if (type() && type()->command("ShowAd")) invokeRepeating("ShowAd", 1, 1);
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
