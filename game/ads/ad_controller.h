#pragma once
// The one long-lived ad controller: interstitials and videos through a fixed fallback chain, the first
// interstitial network, then the second (through InterstitialAdScene), then a video; a video that
// fails starts the chain again. Callers never learn what was shown.

#include <memory>
#include <optional>
#include <string>

#include "engine/ads.h"
#include "engine/core.h"

namespace game {

class InterstitialAdScene;

class ADController : public hunt::Component {
 public:
  std::string appId;
  std::string AdMobIDInit;
  std::unique_ptr<hunt::AdMobInterstitial> interstitial;
  hunt::Ref<InterstitialAdScene> interstitialAdTest;
  std::string videoAdID;

  // The registered controller; when none is, the first active one in the loaded scenes becomes it.
  // Null only when no controller exists at all.
  static ADController* instance(hunt::World& world);

  void ShowAdMob();
  void ShowVideoAd();
  void ShowFaceBookAds();
  // Freezes game time while a video shows. Nothing in the game starts it.
  hunt::Routine WaitForAd();

  void onCreate() override;
  void onStart() override;
  void onFrame() override {}
  // It lives across scene loads: a checkpoint keeps whether it is the registered one and where its
  // interstitial stands.
  std::optional<std::string> checkpointState() const override;
  bool restoreCheckpointState(std::string_view state) override;
  static void reflect(hunt::TypeBuilder<ADController>& t);

 private:
  void ShowVideo(const std::string& zone);
  void RequestInterstitial();
  void AdCallbackhandler(hunt::ShowResult result);
  hunt::AdNetworks* networks();

  // The registered controller of a run lives in the run state of its world: each world has its own.
  struct Statics {
    hunt::Ref<ADController> _instance;
  };
  hunt::Ref<ADController>& registered() const { return world().runState().get<Statics>()._instance; }
};

// An interstitial or a video through the world's ad controller; when there is none, `asker` says
// so once.
void showInterstitialFor(const hunt::Component& asker);
void showVideoAdFor(const hunt::Component& asker);

}  // namespace game
