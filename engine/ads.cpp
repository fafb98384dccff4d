/*
 * Simulates two interstitial networks and a video network in memory, counting loads and shows and
 * answering from settings such as admob.fill, facebook.mode and video.outcome. The first network
 * is polled, while callbacks of the second and of the video wait for frameStep, which closes shown
 * ads, delivers loads and then ends the video. Each FacebookInterstitial registers itself with
 * AdNetworks and leaves in its destructor, so the networks must outlive the ads. Between shows the
 * settings and counters can be saved as JSON and restored.
 */
#include "engine/ads.h"

#include <algorithm>

#include <nlohmann/json.hpp>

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

// Loading again gives up an ad that was already loaded: show returns false until frameStep
// delivers the new one.
void FacebookInterstitial::loadAd() {
  if (disposed_) return;
  loading_ = true;
  loaded_ = false;
  ++networks_->facebook.loadsStarted;
}

// Uses up the loaded ad. onImpression and onClosed come from the next frameStep, not from inside
// this call.
bool FacebookInterstitial::show() {
  if (disposed_ || !loaded_) return false;
  loaded_ = false;
  ++networks_->facebook.shown;
  networks_->facebookShowing_.push_back(this);
  return true;
}

// The ad stays in the networks' lists until it is destroyed, but frameStep passes over disposed
// ads, so one disposed while showing gets no onClosed.
void FacebookInterstitial::dispose() {
  disposed_ = true;
  loading_ = loaded_ = false;
}

// --- The simulated services ------------------------------------------------------------------

void AdNetworks::track(FacebookInterstitial* ad) { facebookAds_.push_back(ad); }

// Both lists hold raw pointers, so a dying ad must leave both or frameStep would follow a dangling
// one.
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

// The options are kept for frameStep, so the result callback does not run inside this call.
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
  // Cleared before the handler runs, so a loadAd called from onLoaded or onError starts a fresh
  // load that nothing here wipes out.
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
  // The pointer is looked up in the list before it is followed, so an ad destroyed by an earlier
  // handler is not touched.
  auto stillTracked = [this](FacebookInterstitial* ad) {
    return std::find(facebookAds_.begin(), facebookAds_.end(), ad) != facebookAds_.end() && !ad->disposed_;
  };
  // The list is emptied before any handler runs, so an ad shown from onClosed lands in the fresh
  // list and closes on the next frame.
  std::vector<FacebookInterstitial*> closing = std::exchange(facebookShowing_, {});
  for (FacebookInterstitial* ad : closing) {
    if (stillTracked(ad) && ad->onImpression) ad->onImpression();
    if (stillTracked(ad) && ad->onClosed) ad->onClosed();
  }
  // Most frames nothing is delivered: no ad is loading, or the network is still loading (a delivery
  // then does nothing). A delivery may add or drop ads, so it walks a copy of the list.
  if (facebook.mode != Facebook::Mode::Loading &&
      std::any_of(facebookAds_.begin(), facebookAds_.end(),
                  [](const FacebookInterstitial* ad) { return ad->loading_ && !ad->disposed_; })) {
    std::vector<FacebookInterstitial*> loading = facebookAds_;
    // An ad created by a handler is not in this copy and waits for the next frame; loading_ is
    // tested again because a handler may have changed it.
    for (FacebookInterstitial* ad : loading)
      if (stillTracked(ad) && ad->loading_) deliverFacebook(*ad);
  }

  // While holdShowing is set the video stays on screen. The request is moved out and cleared
  // before the callback, so a callback that calls showVideo again leaves a new request for the
  // next frame.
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

// Refuses while an ad is on screen or a video's result is due. Of the second network's ads this
// JSON holds just the number, not their own flags.
std::optional<std::string> AdNetworks::checkpointState(std::string& whyNot) const {
  if (!facebookShowing_.empty() || pendingVideo_ || video.showing) {
    whyNot = "an ad is on screen";
    return std::nullopt;
  }
  nlohmann::json asked = nlohmann::json::array();
  for (const auto& p : video.placementsAsked) asked.push_back(p ? nlohmann::json(*p) : nlohmann::json());
  // The arrays are positional and restoreCheckpointState reads them by index, such as video 1 for
  // the outcome and 7 for the placements asked, so a change of order must be made in both.
  nlohmann::json j{
      {"admob", {admob.fill, admob.initialized, admob.appId, admob.loadsStarted, admob.shown}},
      {"facebook", {static_cast<int>(facebook.mode), facebook.error, facebook.loadsStarted, facebook.shown}},
      {"video", {video.ready, static_cast<int>(video.outcome), video.holdShowing, video.initialized, video.gameId,
                 video.testMode, video.shown, asked}},
      {"ads", facebookAds_.size()}};
  return j.dump();
}

bool AdNetworks::restoreCheckpointState(std::string_view state, std::string& error) {
  if (state.empty()) return true;  // a checkpoint of a run that never had the networks
  nlohmann::json j = nlohmann::json::parse(state);
  const auto& a = j.at("admob");
  admob = {a.at(0).get<bool>(), a.at(1).get<int>(), a.at(2).get<std::string>(), a.at(3).get<int>(), a.at(4).get<int>()};
  const auto& f = j.at("facebook");
  int mode = f.at(0).get<int>();
  const auto& v = j.at("video");
  int outcome = v.at(1).get<int>();
  // Both numbers are checked before they are cast to enums. Failing and Finished serve as the
  // upper bounds, so an enumerator added after either must move its bound.
  if (mode < 0 || mode > static_cast<int>(Facebook::Mode::Failing) || outcome < 0 ||
      outcome > static_cast<int>(ShowResult::Finished)) {
    error = "the ad networks' state is of no kind known here";
    return false;
  }
  facebook = {static_cast<Facebook::Mode>(mode), f.at(1).get<std::string>(), f.at(2).get<int>(), f.at(3).get<int>()};
  video.ready = v.at(0).get<bool>();
  video.outcome = static_cast<ShowResult>(outcome);
  // checkpointState gives no state while a video is showing, so a restored one starts with none.
  video.showing = false;
  video.holdShowing = v.at(2).get<bool>();
  video.initialized = v.at(3).get<int>();
  video.gameId = v.at(4).get<std::string>();
  video.testMode = v.at(5).get<bool>();
  video.shown = v.at(6).get<int>();
  video.placementsAsked.clear();
  for (const auto& p : v.at(7))
    video.placementsAsked.push_back(p.is_null() ? std::nullopt : std::optional<std::string>(p.get<std::string>()));
  // The ads must be rebuilt before this call, since their constructors fill the list: a checkpoint
  // of 2 ads against 1 rebuilt returns false.
  if (facebookAds_.size() != j.at("ads").get<size_t>()) {
    error = "the rebuilt objects hold " + std::to_string(facebookAds_.size()) + " ads of the second network, the checkpoint " +
            j.at("ads").dump();
    return false;
  }
  return true;
}

}  // namespace hunt
