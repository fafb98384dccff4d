/*
 * Runs the Facebook interstitial that backs up the AdMob one. Each load makes a fresh ad object
 * whose handlers write isLoaded and didClose on this component, and ShowInterstitial decides by
 * isLoaded alone. When nothing is loaded, control passes to the registered ADController for a
 * video, and a new load is started for a later request.
 */
#include "game/ads/interstitial_ad_scene.h"

#include <nlohmann/json.hpp>

#include "game/ads/ad_controller.h"

namespace game {

void InterstitialAdScene::reflect(hunt::TypeBuilder<InterstitialAdScene>& t) {
  t.field("isLoaded", &InterstitialAdScene::isLoaded)
      .field("didClose", &InterstitialAdScene::didClose)
      .field("facebookAdKey", &InterstitialAdScene::facebookAdKey)
      .command("LoadInterstitial", &InterstitialAdScene::LoadInterstitial)
      .command("ShowInterstitial", &InterstitialAdScene::ShowInterstitial);
}

void InterstitialAdScene::LoadInterstitial() {
  if (hunt::FacebookInterstitial* ad = makeAd()) ad->loadAd();
}

// Replaces any earlier ad and attaches the handlers, but loads nothing: LoadInterstitial starts a
// load, while a restore puts back the saved state instead.
hunt::FacebookInterstitial* InterstitialAdScene::makeAd() {
  hunt::AdNetworks* ads = world().system<hunt::AdNetworks>();
  if (!ads) {
    reportMissing("the ad networks");
    return nullptr;
  }
  // The ad is owned here, so its handlers never outlive this component.
  interstitialAd = std::make_unique<hunt::FacebookInterstitial>(*ads, facebookAdKey);
  hunt::FacebookInterstitial& ad = *interstitialAd;
  ad.onLoaded = [this] {
    log("Interstitial ad loaded.");
    isLoaded = true;
    didClose = false;
  };
  ad.onError = [this](const std::string& error) { log("Interstitial ad failed to load with error: " + error); };
  ad.onImpression = [this] { log("Interstitial ad logged impression."); };
  ad.onClicked = [this] { log("Interstitial ad clicked."); };
  ad.onClosed = [this] {
    log("Interstitial ad did close.");
    didClose = true;
    if (interstitialAd) interstitialAd->dispose();
  };
  ad.onActivityDestroyed = [this] {
    if (!didClose) {
      log("Interstitial activity destroyed without being closed first.");
      log("Game should resume.");
    }
  };
  return &ad;
}

std::optional<std::string> InterstitialAdScene::checkpointState() const {
  nlohmann::json ad;  // null: none was made
  if (interstitialAd)
    ad = {interstitialAd->placementId(), interstitialAd->loading(), interstitialAd->isLoaded(), interstitialAd->disposed()};
  return nlohmann::json{{"ad", ad}}.dump();  // its fields come across as fields
}

bool InterstitialAdScene::restoreCheckpointState(std::string_view state) {
  nlohmann::json j = nlohmann::json::parse(state, nullptr, false);
  if (!j.is_object() || !j.contains("ad")) return false;
  interstitialAd.reset();
  const nlohmann::json& ad = j["ad"];
  if (ad.is_null()) return true;
  // The saved placement must equal the current key, or the state would be applied to an ad for
  // another placement.
  if (!ad.is_array() || ad.size() != 4 || ad[0] != facebookAdKey) return false;
  hunt::FacebookInterstitial* made = makeAd();
  if (!made) return false;
  made->restore(ad[1].get<bool>(), ad[2].get<bool>(), ad[3].get<bool>());
  return true;
}

void InterstitialAdScene::ShowInterstitial() {
  if (isLoaded) {
    if (interstitialAd) interstitialAd->show();
    // One load serves one showing. After a load, the first call shows the ad; the second finds the
    // flag clear, asks for a video and starts the next load.
    isLoaded = false;
    return;
  }
  if (ADController* controller = ADController::instance(world()))
    controller->ShowVideoAd();
  else
    reportMissing("ad controller");
  // Loading comes after the hand-over, so the new ad serves a later request, not this one.
  LoadInterstitial();
}

void InterstitialAdScene::onDestroy() {
  if (interstitialAd) interstitialAd->dispose();
  log("InterstitialAdTest was destroyed!");
}

}  // namespace game
