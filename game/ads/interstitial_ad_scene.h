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
  // It lives across scene loads with the ad controller: a checkpoint keeps where its ad stands
  // (its fields come across as fields).
  std::optional<std::string> checkpointState() const override;
  bool restoreCheckpointState(std::string_view state) override;
  static void reflect(hunt::TypeBuilder<InterstitialAdScene>& t);

 private:
  // A new ad of the second network, its handlers on this component.
  hunt::FacebookInterstitial* makeAd();
};

}  // namespace game
