#pragma once
// The fallback interstitial of the ad chain, on the second network; with nothing loaded it hands the
// request on to a video and starts a new load.

#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/core.h"

namespace game {

class InterstitialAdScene : public hunt::Component {
 public:
  std::unique_ptr<hunt::FacebookInterstitial> interstitialAd;
  bool isLoaded = false;
  bool didClose = false;
  std::string facebookAdKey;

  void LoadInterstitial();
  void ShowInterstitial();

  void onDestroy() override;
  static void reflect(hunt::TypeBuilder<InterstitialAdScene>& t);
};

}  // namespace game
