#pragma once
// The three ad-network clients, simulated: an interstitial network with fill or no fill, a second
// interstitial network whose loads stay pending, complete or fail, and a video network whose
// placement is ready or not and whose shown videos end Failed, Skipped or Finished.
//
// What each network "has" is set by tests and the runner on AdNetworks; the game only talks to the
// clients. Results arrive the way real clients deliver them: on the main thread and never inside the
// call that asked, at the engine step of the frame (after every onFrame).
//
//   AdNetworks* ads = world.system<AdNetworks>();
//   ads->admob.fill = true;                          // the next interstitial loads
//   ads->video.outcome = ShowResult::Failed;          // a shown video fails

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"

namespace hunt {

enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult r);

class AdNetworks;

// --- First interstitial network --------------------------------------------------------------

struct AdRequest {};
class AdRequestBuilder {
 public:
  AdRequest build() const { return {}; }
};

class AdMobInterstitial {
 public:
  AdMobInterstitial(AdNetworks& networks, std::string adUnitId);
  void loadAd(const AdRequest& request);
  // Loaded once a load was started and the network has fill; false again after show().
  bool isLoaded() const;
  void show();
  const std::string& adUnitId() const { return adUnitId_; }
  // Where it stands, for a checkpoint: a load started, and shown since.
  bool loadStarted() const { return loadStarted_; }
  bool shown() const { return shown_; }
  void restore(bool loadStarted, bool shown) { loadStarted_ = loadStarted, shown_ = shown; }

 private:
  AdNetworks* networks_;
  std::string adUnitId_;
  bool loadStarted_ = false;
  bool shown_ = false;
};

// --- Second interstitial network -------------------------------------------------------------

class FacebookInterstitial {
 public:
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onError;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onClosed;
  std::function<void()> onActivityDestroyed;

  FacebookInterstitial(AdNetworks& networks, std::string placementId);
  ~FacebookInterstitial();
  void loadAd();
  // Shows a loaded ad; the player closes it in the next frame. False when nothing is loaded.
  bool show();
  bool isLoaded() const { return loaded_; }
  // Releases the ad: no handler is called after this.
  void dispose();
  bool disposed() const { return disposed_; }
  const std::string& placementId() const { return placementId_; }
  // Where it stands, for a checkpoint; the handlers are its owner's to set again.
  bool loading() const { return loading_; }
  void restore(bool loading, bool loaded, bool disposed) { loading_ = loading, loaded_ = loaded, disposed_ = disposed; }

 private:
  friend class AdNetworks;
  AdNetworks* networks_;
  std::string placementId_;
  bool loading_ = false;
  bool loaded_ = false;
  bool disposed_ = false;
};

// --- Video network ---------------------------------------------------------------------------

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

// --- The simulated services ------------------------------------------------------------------

class AdNetworks : public EngineSystem {
 public:
  struct AdMob {
    bool fill = false;              // a started load ends loaded
    int initialized = 0;
    std::string appId;
    int loadsStarted = 0;
    int shown = 0;
  } admob;

  struct Facebook {
    enum class Mode { Loading, Loaded, Failing } mode = Mode::Loading;
    std::string error = "No fill";  // the error text of a failing load
    int loadsStarted = 0;
    int shown = 0;
  } facebook;

  struct Video {
    bool ready = false;             // the placement asked about is ready
    ShowResult outcome = ShowResult::Finished;
    bool showing = false;           // a video is on screen (ends with its result unless held)
    bool holdShowing = false;       // keep reporting a video as showing, for tests of pauses
    int initialized = 0;
    std::string gameId;
    bool testMode = false;
    int shown = 0;
    std::vector<std::optional<std::string>> placementsAsked;  // nullopt: the default placement
  } video;

  // Video network calls, as the game makes them.
  void initializeVideo(const std::string& gameId, bool testMode);
  bool isVideoReady(const std::optional<std::string>& placement);
  void showVideo(const std::optional<std::string>& placement, ShowOptions options);
  bool isVideoShowing() const { return video.showing || video.holdShowing; }

  void initializeAdMob(const std::string& appId);

  // Delivers the results due this frame.
  void frameStep(World& world) override;

  // "admob shown 1 loads 2, facebook shown 0 loads 1, video shown 0"
  std::string summary() const;

  // What the networks have and have done; not while an ad is on screen or a result is due (their
  // handlers are the game's). The ads themselves are their owners' to rebuild, before this restores.
  std::optional<std::string> checkpointState(std::string& whyNot) const override;
  bool restoreCheckpointState(std::string_view state, std::string& error) override;

 private:
  friend class FacebookInterstitial;
  void track(FacebookInterstitial* ad);
  void untrack(FacebookInterstitial* ad);
  void deliverFacebook(FacebookInterstitial& ad);

  std::vector<FacebookInterstitial*> facebookAds_;
  std::vector<FacebookInterstitial*> facebookShowing_;
  std::optional<ShowOptions> pendingVideo_;
};

}  // namespace hunt
