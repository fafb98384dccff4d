#pragma once
// The splash-time hook: starts game time and moves the scene on to the next in build order after
// `loadingtime` seconds.

#include <string>

#include "engine/core.h"

namespace game {

class LoadAds : public hunt::Component {
 public:
  float loadingtime = 6;
  void onCreate() override;
  static void reflect(hunt::TypeBuilder<LoadAds>& t);

 private:
  void ShowNextLevel();
  void ShowStartApp() {}
  void ShowBanner() {}
  // Key of a further ad service. Keys live in scene data, never in code; nothing reads this one.
  std::string AppLovin_sdk_Key;
};

// Placeholders whose operations scene controls may bind to; they do nothing.
class AdsScript : public hunt::Component {
 public:
  void AdmobInter() {}
  void VideoNetwork() {}
  void Heyzap() {}
  void StartApp() {}
  void Applovin() {}
  static void reflect(hunt::TypeBuilder<AdsScript>& t);
};

class Adtest : public hunt::Component {
 public:
  void Admob() {}
  static void reflect(hunt::TypeBuilder<Adtest>& t);
};

}  // namespace game
