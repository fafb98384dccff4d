#include "game/progress/game_master.h"

#include "game/common/scene_refs.h"
#include "game/menu/sound_player_script.h"

namespace game {

void GameMaster::reflect(hunt::TypeBuilder<GameMaster>& t) {
  t.staticField("LevelNo", &LevelNo).field("LoadingPanel", &GameMaster::LoadingPanel);
  using Launch = void (GameMaster::*)();
  static constexpr std::pair<const char*, Launch> kLaunches[] = {
      {"JLevel1", &GameMaster::JLevel1}, {"JLevel2", &GameMaster::JLevel2}, {"JLevel3", &GameMaster::JLevel3},
      {"JLevel4", &GameMaster::JLevel4}, {"JLevel5", &GameMaster::JLevel5}, {"JLevel6", &GameMaster::JLevel6},
      {"DLevel1", &GameMaster::DLevel1}, {"DLevel2", &GameMaster::DLevel2}, {"DLevel3", &GameMaster::DLevel3},
      {"DLevel4", &GameMaster::DLevel4}, {"DLevel5", &GameMaster::DLevel5}, {"DLevel6", &GameMaster::DLevel6},
      {"MLevel1", &GameMaster::MLevel1}, {"MLevel2", &GameMaster::MLevel2}, {"MLevel3", &GameMaster::MLevel3},
      {"MLevel4", &GameMaster::MLevel4}, {"MLevel5", &GameMaster::MLevel5}, {"MLevel6", &GameMaster::MLevel6},
      {"SLevel1", &GameMaster::SLevel1}, {"SLevel2", &GameMaster::SLevel2}, {"SLevel3", &GameMaster::SLevel3},
      {"SLevel4", &GameMaster::SLevel4}, {"SLevel5", &GameMaster::SLevel5}, {"SLevel6", &GameMaster::SLevel6},
  };
  for (auto [name, launch] : kLaunches) t.command(name, launch);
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
  LevelNo = level;
  startRoutine(LoadLevel());
  world().loadScene("PlayGame");
}

hunt::Routine GameMaster::LoadLevel() {
  setActive(*this, LoadingPanel, true, "LoadingPanel");
  co_await hunt::waitSeconds(2);
  co_await hunt::waitSeconds(1);
}

}  // namespace game
