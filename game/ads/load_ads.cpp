/*
 * Times the move from one scene to the next, and keeps ad operations with empty bodies callable by
 * name.
 */
#include "game/ads/load_ads.h"

namespace game {

void LoadAds::reflect(hunt::TypeBuilder<LoadAds>& t) {
  t.field("loadingtime", &LoadAds::loadingtime)
      .field("AppLovin_sdk_Key", &LoadAds::AppLovin_sdk_Key)
      .command("ShowNextLevel", &LoadAds::ShowNextLevel)
      .command("ShowStartApp", &LoadAds::ShowStartApp)
      .command("ShowBanner", &LoadAds::ShowBanner);
}

void LoadAds::onCreate() {
  world().setTimeScale(1);
  // Both names match commands registered in reflect. With the default loadingtime of 6,
  // ShowStartApp is due after 4 seconds and ShowNextLevel after 6.
  invoke("ShowStartApp", loadingtime - 2);
  invoke("ShowNextLevel", loadingtime);
}

void LoadAds::ShowNextLevel() { world().loadScene(world().sceneIndex() + 1); }

void AdsScript::reflect(hunt::TypeBuilder<AdsScript>& t) {
  t.command("AdmobInter", &AdsScript::AdmobInter)
      .command("VideoNetwork", &AdsScript::VideoNetwork)
      .command("Heyzap", &AdsScript::Heyzap)
      .command("StartApp", &AdsScript::StartApp)
      .command("Applovin", &AdsScript::Applovin);
}

void Adtest::reflect(hunt::TypeBuilder<Adtest>& t) { t.command("Admob", &Adtest::Admob); }

}  // namespace game
