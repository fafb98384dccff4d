#include "game/game.h"

#include "game/ads/ad_controller.h"
#include "game/ads/interstitial_ad_scene.h"
#include "game/ads/load_ads.h"
#include "game/hunt/master_child.h"
#include "game/hunt/spawaner.h"
#include "game/menu/menu_manager.h"
#include "game/progress/game_master.h"

namespace game {

void registerGameComponents(hunt::Registry& registry) {
  registry.add<GameMaster>("GameMaster");
  registry.add<MenuManager>("MenuManager");
  registry.add<ADController>("ADController");
  registry.add<InterstitialAdScene>("InterstitialAdScene");
  registry.add<LoadAds>("LoadAds");
  registry.add<AdsScript>("AdsScript");
  registry.add<Adtest>("Adtest");
  registry.add<MasterChild>("MasterChild");
  registry.add<Spawaner>("Spawaner");
}

}  // namespace game
