/*
 * Keeps one ad controller per world and passes each request for an interstitial or a video along a
 * chain of ad networks. Other components enter through the two free functions at the end, which
 * find the controller through the world's run state, so they need no reference to it. A request
 * shows the AdMob interstitial if that is loaded and otherwise goes to InterstitialAdScene, which
 * may come back here for a video. onCreate settles which controller is registered; onStart then
 * sets up the networks for that one alone.
 */
#include "game/ads/ad_controller.h"

#include <nlohmann/json.hpp>

#include "game/ads/interstitial_ad_scene.h"

namespace game {

using hunt::AdNetworks;
using hunt::ShowResult;

void ADController::reflect(hunt::TypeBuilder<ADController>& t) {
  t.field("appId", &ADController::appId)
      .field("AdMobIDInit", &ADController::AdMobIDInit)
      .field("interstitialAdTest", &ADController::interstitialAdTest)
      .field("videoAdID", &ADController::videoAdID)
      .command("ShowAdMob", &ADController::ShowAdMob)
      .command("ShowVideoAd", &ADController::ShowVideoAd)
      .command("ShowFaceBookAds", &ADController::ShowFaceBookAds);
}

ADController* ADController::instance(hunt::World& world) {
  hunt::Ref<ADController>& _instance = world.runState().get<Statics>()._instance;
  if (!_instance) {
    if (ADController* found = world.findComponent<ADController>()) {
      _instance = found;
      // A controller adopted here must outlive scene changes just like one registered in onCreate,
      // or the run state would be left referring to an object that went away with its scene.
      world.keepAlive(found->object());
    }
  }
  return _instance.get();
}

// The first controller of the run wins; one that arrives with a later scene removes its own object
// before it can start anything.
void ADController::onCreate() {
  hunt::Ref<ADController>& _instance = registered();
  if (!_instance) {
    _instance = this;
    world().keepAlive(object());
  } else if (_instance.get() != this) {
    // instance() may have registered this very component before its onCreate ran, so only a
    // different holder makes this object redundant.
    world().destroyNow(object());
  }
}

void ADController::onStart() {
  if (registered().get() != this) return;
  AdNetworks* ads = networks();
  if (!ads) return;
  ads->initializeVideo(videoAdID, /*testMode=*/false);
  ads->initializeAdMob(appId);
  RequestInterstitial();
  if (InterstitialAdScene* fallback = interstitialAdTest.get())
    fallback->LoadInterstitial();
  else
    reportMissing("interstitialAdTest");
}

void ADController::RequestInterstitial() {
  AdNetworks* ads = networks();
  if (!ads) return;
  // Assigning the pointer destroys the previous ad object, so the controller holds at most one
  // AdMob interstitial.
  interstitial = std::make_unique<hunt::AdMobInterstitial>(*ads, AdMobIDInit);
  interstitial->loadAd(hunt::AdRequestBuilder().build());
}

void ADController::ShowAdMob() {
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
    RequestInterstitial();
  } else {
    // The ad still loading is kept, not requested again; a later call can find it ready.
    ShowFaceBookAds();
  }
}

void ADController::ShowFaceBookAds() {
  if (InterstitialAdScene* fallback = interstitialAdTest.get())
    fallback->ShowInterstitial();
  else
    reportMissing("interstitialAdTest");
}

void ADController::ShowVideoAd() { ShowVideo(""); }

void ADController::ShowVideo(const std::string& zone) {
  AdNetworks* ads = networks();
  if (!ads) return;
  std::optional<std::string> placement;
  if (!zone.empty()) placement = zone;
  hunt::ShowOptions options;
  // The callback holds a Ref, not a bare this: a result that arrives after the controller is gone
  // finds null and is dropped.
  options.resultCallback = [self = hunt::Ref<ADController>(this)](ShowResult result) {
    if (ADController* controller = self.get()) controller->AdCallbackhandler(result);
  };
  // With no video ready the request ends here: the callback never runs, so the chain does not
  // start again.
  if (ads->isVideoReady(placement)) ads->showVideo(placement, std::move(options));
}

void ADController::AdCallbackhandler(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      log("I swear this has never happened to me before");
      ShowAdMob();
      break;
    case ShowResult::Skipped:
      log("Ad skipped. Son, I am dissapointed in you");
      break;
    case ShowResult::Finished:
      log("Ad Finished. Rewarding player...");
      break;
  }
}

hunt::Routine ADController::WaitForAd() {
  // The old scale is remembered instead of assuming 1, so a game already paused at 0 is still
  // paused afterwards.
  double before = world().timeScale();
  world().setTimeScale(0);
  co_await hunt::nextFrame();
  while (networks() && networks()->isVideoShowing()) co_await hunt::nextFrame();
  world().setTimeScale(before);
}

std::optional<std::string> ADController::checkpointState() const {
  nlohmann::json ad;  // null: none was requested
  // Restoring reads these by position. An ad requested but not yet shown gives
  // {"interstitial":["unit",true,false],"registered":true}.
  if (interstitial) ad = {interstitial->adUnitId(), interstitial->loadStarted(), interstitial->shown()};
  return nlohmann::json{{"registered", registered().get() == this}, {"interstitial", ad}}.dump();
}

bool ADController::restoreCheckpointState(std::string_view state) {
  // With exceptions off, malformed text yields a discarded value, which fails the is_object test
  // below.
  nlohmann::json j = nlohmann::json::parse(state, nullptr, false);
  if (!j.is_object() || !j.contains("registered") || !j["registered"].is_boolean() || !j.contains("interstitial"))
    return false;
  if (j["registered"].get<bool>()) registered() = this;
  interstitial.reset();
  const nlohmann::json& ad = j["interstitial"];
  if (ad.is_null()) return true;
  AdNetworks* ads = networks();
  if (!ads || !ad.is_array() || ad.size() != 3) return false;
  interstitial = std::make_unique<hunt::AdMobInterstitial>(*ads, ad[0].get<std::string>());
  interstitial->restore(ad[1].get<bool>(), ad[2].get<bool>());
  return true;
}

AdNetworks* ADController::networks() {
  AdNetworks* ads = world().system<AdNetworks>();
  if (!ads) reportMissing("the ad networks");
  return ads;
}

void showInterstitialFor(const hunt::Component& asker) {
  if (ADController* ads = ADController::instance(asker.world()))
    ads->ShowAdMob();
  else
    asker.reportMissing("ad controller");
}

void showVideoAdFor(const hunt::Component& asker) {
  if (ADController* ads = ADController::instance(asker.world()))
    ads->ShowVideoAd();
  else
    asker.reportMissing("ad controller");
}

}  // namespace game
