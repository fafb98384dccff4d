#include "engine/ads.h"

#include <algorithm>

namespace hunt {

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "?";
}

// --- First interstitial network --------------------------------------------------------------

AdMobInterstitial::AdMobInterstitial(AdNetworks& networks, std::string adUnitId)
    : networks_(&networks), adUnitId_(std::move(adUnitId)) {}

void AdMobInterstitial::loadAd(const AdRequest&) {
  loadStarted_ = true;
  shown_ = false;
  ++networks_->admob.loadsStarted;
}

bool AdMobInterstitial::isLoaded() const { return loadStarted_ && !shown_ && networks_->admob.fill; }

void AdMobInterstitial::show() {
  if (!isLoaded()) return;
  shown_ = true;
  ++networks_->admob.shown;
}

// --- Second interstitial network -------------------------------------------------------------

FacebookInterstitial::FacebookInterstitial(AdNetworks& networks, std::string placementId)
    : networks_(&networks), placementId_(std::move(placementId)) {
  networks_->track(this);
}

FacebookInterstitial::~FacebookInterstitial() { networks_->untrack(this); }

void FacebookInterstitial::loadAd() {
  if (disposed_) return;
  loading_ = true;
  loaded_ = false;
  ++networks_->facebook.loadsStarted;
}

bool FacebookInterstitial::show() {
  if (disposed_ || !loaded_) return false;
  loaded_ = false;
  ++networks_->facebook.shown;
  networks_->facebookShowing_.push_back(this);
  return true;
}

void FacebookInterstitial::dispose() {
  disposed_ = true;
  loading_ = loaded_ = false;
}

// --- The simulated services ------------------------------------------------------------------

void AdNetworks::track(FacebookInterstitial* ad) { facebookAds_.push_back(ad); }

void AdNetworks::untrack(FacebookInterstitial* ad) {
  std::erase(facebookAds_, ad);
  std::erase(facebookShowing_, ad);
}

void AdNetworks::initializeVideo(const std::string& gameId, bool testMode) {
  ++video.initialized;
  video.gameId = gameId;
  video.testMode = testMode;
}

bool AdNetworks::isVideoReady(const std::optional<std::string>& placement) {
  video.placementsAsked.push_back(placement);
  return video.ready;
}

void AdNetworks::showVideo(const std::optional<std::string>&, ShowOptions options) {
  ++video.shown;
  video.showing = true;
  pendingVideo_ = std::move(options);
}

void AdNetworks::initializeAdMob(const std::string& appId) {
  ++admob.initialized;
  admob.appId = appId;
}

void AdNetworks::deliverFacebook(FacebookInterstitial& ad) {
  if (facebook.mode == Facebook::Mode::Loading) return;
  ad.loading_ = false;
  if (facebook.mode == Facebook::Mode::Loaded) {
    ad.loaded_ = true;
    if (ad.onLoaded) ad.onLoaded();
  } else if (ad.onError) {
    ad.onError(facebook.error);
  }
}

// Handlers may create or destroy ads, so each pass works on a copy and re-checks membership.
void AdNetworks::frameStep(World&) {
  auto stillTracked = [this](FacebookInterstitial* ad) {
    return std::find(facebookAds_.begin(), facebookAds_.end(), ad) != facebookAds_.end() && !ad->disposed_;
  };
  std::vector<FacebookInterstitial*> closing = std::exchange(facebookShowing_, {});
  for (FacebookInterstitial* ad : closing) {
    if (stillTracked(ad) && ad->onImpression) ad->onImpression();
    if (stillTracked(ad) && ad->onClosed) ad->onClosed();
  }
  std::vector<FacebookInterstitial*> loading = facebookAds_;
  for (FacebookInterstitial* ad : loading)
    if (stillTracked(ad) && ad->loading_) deliverFacebook(*ad);

  if (pendingVideo_ && !video.holdShowing) {
    ShowOptions options = std::move(*pendingVideo_);
    pendingVideo_.reset();
    video.showing = false;
    if (options.resultCallback) options.resultCallback(video.outcome);
  }
}

std::string AdNetworks::summary() const {
  return "admob shown " + std::to_string(admob.shown) + " loads " + std::to_string(admob.loadsStarted) +
         ", facebook shown " + std::to_string(facebook.shown) + " loads " + std::to_string(facebook.loadsStarted) +
         ", video shown " + std::to_string(video.shown);
}

}  // namespace hunt
