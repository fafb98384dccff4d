#include "game/ads/interstitial_ad_scene.h"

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
  hunt::AdNetworks* ads = world().system<hunt::AdNetworks>();
  if (!ads) return reportMissing("the ad networks");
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
  ad.loadAd();
}

void InterstitialAdScene::ShowInterstitial() {
  if (isLoaded) {
    if (interstitialAd) interstitialAd->show();
    isLoaded = false;
    return;
  }
  if (ADController* controller = ADController::instance(world()))
    controller->ShowVideoAd();
  else
    reportMissing("ad controller");
  LoadInterstitial();
}

void InterstitialAdScene::onDestroy() {
  if (interstitialAd) interstitialAd->dispose();
  log("InterstitialAdTest was destroyed!");
}

}  // namespace game
