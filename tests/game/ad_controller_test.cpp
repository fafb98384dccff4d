// The ad controller: one for the whole run, and the fallback order from the first interstitial
// network to the second and on to a video; plus the splash-time hook that moves on to the next scene.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/ads/ad_controller.h"
#include "game/ads/interstitial_ad_scene.h"
#include "game/ads/load_ads.h"
#include "game/game.h"
#include "tests/support/files.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using hunt::ShowResult;
using hunt::testing::TestWorld;
using FacebookMode = hunt::AdNetworks::Facebook::Mode;

// Every network key ends in the given id, so a test can tell whose settings reached a network: id
// "1" gives app-1, unit-1, game-1 and fb-1. The controller finds its fallback by a path built from
// the object's name, as in Ads/Fallback, so the object must stand at the root of the scene and
// keep its child's name.
std::string adsObject(const std::string& name, const std::string& id) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "ADController", "fields": {"appId": "app-)" + id +
         R"(", "AdMobIDInit": "unit-)" + id + R"(", "videoAdID": "game-)" + id + R"(", "interstitialAdTest": ")" +
         name + R"(/Fallback"}}], "children": [{"name": "Fallback", "components": [{"type": "InterstitialAdScene",
         "fields": {"facebookAdKey": "fb-)" + id + R"("}}]}]})";
}

// Asks for the controller as soon as it is created, before the controller's own creation has run.
class AsksForAds : public hunt::Component {
 public:
  ADController* found = nullptr;
  void onCreate() override { found = ADController::instance(world()); }
};

// Build: 0 a scene with the controller, 1 a later scene with a controller of its own, 2 an empty one.
struct AdRun {
  TestWorld t;

  // Component types are registered before any scene that names them is loaded. The scenes are
  // added in build order, and a test may replace the first one, though the accessors below still
  // expect an object called Ads in it.
  explicit AdRun(const std::string& firstScene = R"({"objects": [)" + adsObject("Ads", "1") + "]}") {
    registerGameComponents(t.registry);
    t.registry.add<AsksForAds>("AsksForAds");
    t.addScene("First", firstScene);
    t.addScene("Second", R"({"objects": [)" + adsObject("LateAds", "2") + "]}");
    t.addScene("Empty", R"({"objects": []})");
  }
  // Loads the first scene without running a frame. Tests use that gap to set how the networks
  // behave before the start-up loads complete.
  void start() {
    t.startOrThrow("the ad test scene does not load");
  }
  // Looked up by path on each call, so it works as long as an object named Ads is in the world.
  ADController& controller() { return t.component<ADController>("Ads"); }
  InterstitialAdScene& fallback() { return t.component<InterstitialAdScene>("Ads/Fallback"); }
  hunt::AdNetworks& ads() { return t.ads(); }
  // Counts whole lines that match exactly, over everything logged since the world was made, so a
  // repeated event shows up as 2.
  int logged(const std::string& line) const {
    return static_cast<int>(std::count(t.logLines.begin(), t.logLines.end(), line));
  }
};

TEST(AdController, StartUpInitialisesBothNetworksAndLoadsBothInterstitials) {
  AdRun run;
  run.start();
  run.t.frames(1);
  const hunt::AdNetworks& ads = run.ads();
  EXPECT_EQ(ads.video.initialized, 1);
  EXPECT_EQ(ads.video.gameId, "game-1");
  EXPECT_FALSE(ads.video.testMode) << "the video network runs in test mode";
  EXPECT_EQ(ads.admob.initialized, 1);
  EXPECT_EQ(ads.admob.appId, "app-1");
  EXPECT_EQ(ads.admob.loadsStarted, 1);
  // The pointer is asserted first because the next check reads through it; the same holds for the
  // Facebook ad below.
  ASSERT_NE(run.controller().interstitial, nullptr);
  EXPECT_EQ(run.controller().interstitial->adUnitId(), "unit-1");
  EXPECT_EQ(ads.facebook.loadsStarted, 1);
  ASSERT_NE(run.fallback().interstitialAd, nullptr);
  EXPECT_EQ(run.fallback().interstitialAd->placementId(), "fb-1");
  EXPECT_TRUE(run.t.world->findByPath("Ads")->keptAlive()) << "the controller would go with the first scene load";
}

TEST(AdController, AnInterstitialRequestFallsBackFromNetworkToNetwork) {
  struct Case {
    const char* what;
    bool admobFill;
    bool facebookLoaded;
    bool videoReady;
    // Counts are totals for the run, so the start-up loads are in them: a 1 under admobLoads or
    // facebookLoads means the request started no new load, and a 2 means it started one.
    int admobShown, admobLoads, facebookShown, facebookLoads, videosAsked, videosShown;
    bool facebookStillLoaded;
  };
  const Case cases[] = {
      // AdMob shown, and the next one requested while it is on screen; nothing else touched.
      {"AdMob loaded", true, true, true, 1, 2, 0, 1, 0, 0, true},
      // Facebook shown; no new Facebook load.
      {"only Facebook loaded", false, true, true, 0, 1, 1, 1, 0, 0, false},
      // A video of the default placement, and a new Facebook load.
      {"only the video ready", false, false, true, 0, 1, 0, 2, 1, 1, false},
      // Nothing to show: the chain ends at the video step, the Facebook load still starts.
      {"nothing ready", false, false, false, 0, 1, 0, 2, 1, 0, false},
  };
  for (const Case& c : cases) {
    AdRun run;
    run.start();
    run.ads().admob.fill = c.admobFill;
    // Loading leaves the start-up request pending, so the fallback has no ad to show when the
    // chain reaches it.
    run.ads().facebook.mode = c.facebookLoaded ? FacebookMode::Loaded : FacebookMode::Loading;
    run.ads().video.ready = c.videoReady;
    run.t.frames(1);  // start-up; a Facebook load completes in the same frame's network step
    // No frame runs after this call, so the counts below show what the chain does within the call
    // itself. With only the video ready, it passes AdMob, finds no Facebook ad, starts a Facebook
    // load and asks for the video.
    run.controller().ShowAdMob();
    const hunt::AdNetworks& ads = run.ads();
    EXPECT_EQ(ads.admob.shown, c.admobShown) << c.what;
    EXPECT_EQ(ads.admob.loadsStarted, c.admobLoads) << c.what;
    EXPECT_EQ(ads.facebook.shown, c.facebookShown) << c.what;
    EXPECT_EQ(ads.facebook.loadsStarted, c.facebookLoads) << c.what;
    EXPECT_EQ(ads.video.placementsAsked.size(), static_cast<size_t>(c.videosAsked)) << c.what;
    EXPECT_EQ(ads.video.shown, c.videosShown) << c.what;
    // Showing the Facebook ad uses it up, so the flag stays set only in the case where AdMob
    // answered first.
    EXPECT_EQ(run.fallback().isLoaded, c.facebookStillLoaded) << c.what << ": the Facebook ad's loaded flag";
    for (const std::optional<std::string>& placement : ads.video.placementsAsked)
      EXPECT_EQ(placement, std::nullopt) << c.what << ": the video step asked for a named placement";
  }
}

TEST(AdController, AShownFacebookAdSendsTheNextRequestToTheVideo) {
  AdRun run;
  run.start();
  run.ads().facebook.mode = FacebookMode::Loaded;
  run.ads().video.ready = true;
  run.t.frames(1);
  run.controller().ShowAdMob();
  // The first request spent the Facebook ad, and no frame has run to bring another. This one
  // therefore starts the second Facebook load and goes on to the video.
  run.controller().ShowAdMob();
  EXPECT_EQ(run.ads().facebook.shown, 1);
  EXPECT_EQ(run.ads().video.shown, 1) << "the second request after a Facebook ad showed no video";
  EXPECT_EQ(run.ads().facebook.loadsStarted, 2);
}

TEST(AdController, AVideoResultWritesItsLineAndOnlyAFailureStartsTheChainAgain) {
  struct Case {
    ShowResult result;
    const char* line;
    int admobShownAfter;
  };
  for (Case c : {Case{ShowResult::Failed, "I swear this has never happened to me before", 1},
                 Case{ShowResult::Skipped, "Ad skipped. Son, I am dissapointed in you", 0},
                 Case{ShowResult::Finished, "Ad Finished. Rewarding player...", 0}}) {
    const char* name = hunt::showResultName(c.result);
    AdRun run;
    run.start();
    run.ads().video.ready = true;
    // The outcome is set before the video is shown, and is reported in the frame that follows.
    run.ads().video.outcome = c.result;
    run.t.frames(1);
    run.controller().ShowVideoAd();
    ASSERT_EQ(run.ads().video.shown, 1);
    // Filling AdMob only now gives a restarted chain something to show at its first step. After a
    // failure it stops there, which is why the Facebook loads and the video count must not move.
    run.ads().admob.fill = true;  // an interstitial arrives while the video plays
    // Taken after the start-up load, so the later comparison sees only loads caused by the result.
    int facebookLoads = run.ads().facebook.loadsStarted;
    run.t.frames(1);              // the result comes in
    EXPECT_EQ(run.logged(c.line), 1) << name << " did not log its line";
    EXPECT_EQ(run.ads().admob.shown, c.admobShownAfter) << "after a " << name << " video";
    EXPECT_EQ(run.ads().video.shown, 1) << "after a " << name << " video";
    EXPECT_EQ(run.ads().facebook.loadsStarted, facebookLoads) << "after a " << name << " video";
    // Two more frames would expose a result that is delivered more than once.
    run.t.frames(2);
    EXPECT_EQ(run.logged(c.line), 1) << name << " logged again";
  }
}

TEST(AdController, AVideoThatIsNotReadyEndsTheChainSilently) {
  AdRun run;
  run.start();
  run.t.frames(1);
  // A copy, not a reference, so that lines logged after the request make the two lists differ.
  std::vector<std::string> linesBefore = run.t.logLines;
  run.controller().ShowVideoAd();
  run.t.frames(2);
  // One entry that holds no name means the network was asked exactly once, about its default
  // placement.
  EXPECT_EQ(run.ads().video.placementsAsked, (std::vector<std::optional<std::string>>{std::nullopt}))
      << "the video step should ask about the default placement once";
  EXPECT_EQ(run.ads().video.shown, 0);
  EXPECT_EQ(run.ads().admob.shown + run.ads().facebook.shown, 0);
  EXPECT_EQ(run.ads().facebook.loadsStarted, 1) << "a video request started a Facebook load";
  EXPECT_EQ(run.t.logLines, linesBefore);
}

TEST(AdController, FacebookEventsWriteTheirLogLines) {
  AdRun run;
  run.start();
  run.ads().facebook.mode = FacebookMode::Loaded;
  run.t.frames(1);
  EXPECT_EQ(run.logged("Interstitial ad loaded."), 1);
  EXPECT_TRUE(run.fallback().isLoaded);
  EXPECT_FALSE(run.fallback().didClose);

  // Calls the Facebook step directly, without going through AdMob. The impression and the close
  // are both checked after the single frame that follows.
  run.controller().ShowFaceBookAds();
  run.t.frames(1);  // the player closes it
  EXPECT_EQ(run.logged("Interstitial ad logged impression."), 1);
  EXPECT_EQ(run.logged("Interstitial ad did close."), 1);
  EXPECT_TRUE(run.fallback().didClose);
  EXPECT_TRUE(run.fallback().interstitialAd->disposed()) << "a closed ad is not released";

  // This reference serves the closed ad and is not used past the next LoadInterstitial; after that
  // the ad is read from the component again.
  hunt::FacebookInterstitial& ad = *run.fallback().interstitialAd;
  ad.onActivityDestroyed();  // after a close: nothing to say
  EXPECT_EQ(run.logged("Game should resume."), 0);
  ad.onClicked();
  EXPECT_EQ(run.logged("Interstitial ad clicked."), 1);

  // Mode and error are set before the load is started, since its outcome comes in with the next
  // frame.
  run.ads().facebook.mode = FacebookMode::Failing;
  run.ads().facebook.error = "No fill";
  run.fallback().LoadInterstitial();
  run.t.frames(1);
  EXPECT_EQ(run.logged("Interstitial ad failed to load with error: No fill"), 1);
  EXPECT_FALSE(run.fallback().isLoaded);

  // The close above set this flag, and a destroyed activity stays silent while it is set. Clearing
  // it brings out the branch for an ad that was never closed.
  run.fallback().didClose = false;
  run.fallback().interstitialAd->onActivityDestroyed();
  auto it = std::find(run.t.logLines.begin(), run.t.logLines.end(),
                      "Interstitial activity destroyed without being closed first.");
  ASSERT_NE(it, run.t.logLines.end());
  // Guards the read of the following line: the two messages must be neighbours, in this order.
  ASSERT_NE(it + 1, run.t.logLines.end());
  EXPECT_EQ(*(it + 1), "Game should resume.");

  // Destroying the controller's object takes its Fallback child along, and the child's farewell
  // must be the last line logged.
  run.t.world->destroyNow(run.t.object("Ads"));
  EXPECT_EQ(run.t.logLines.back(), "InterstitialAdTest was destroyed!");
}

TEST(AdController, ALaterControllerRemovesItselfAndRequestsStillReachTheFirst) {
  AdRun run;
  run.start();
  run.t.frames(1);
  ASSERT_TRUE(run.t.world->loadSceneNow("Second"));
  // Gives the second controller time to leave, and time to touch the networks if it wrongly went
  // through start-up. The counts below must still be those of the first controller alone.
  run.t.frames(2);
  EXPECT_EQ(run.t.world->findByPath("LateAds"), nullptr) << "the second scene's controller is still there";
  EXPECT_EQ(run.t.world->findByPath("Ads"), &run.controller().object()) << "the first controller did not survive";
  const hunt::AdNetworks& ads = run.ads();
  EXPECT_EQ(ads.video.initialized, 1) << "the video network was initialised twice";
  EXPECT_EQ(ads.admob.initialized, 1) << "the AdMob network was initialised twice";
  EXPECT_EQ(ads.admob.appId, "app-1");
  EXPECT_EQ(ads.admob.loadsStarted, 1);
  EXPECT_EQ(ads.facebook.loadsStarted, 1);

  ADController* registered = ADController::instance(*run.t.world);
  ASSERT_EQ(registered, &run.controller());
  // The ad requested at start-up had no fill until now, so the request below can show it without a
  // new load coming first.
  run.ads().admob.fill = true;
  registered->ShowAdMob();
  EXPECT_EQ(ads.admob.shown, 1);
  // Showing an ad also requests the next one, so this reads the id of the newer request and not
  // the one from start-up.
  EXPECT_EQ(run.controller().interstitial->adUnitId(), "unit-1") << "the new request used the second scene's ids";
}

// The main build's way back to the splash (the hunt's menu command) brings a second controller along.
TEST(AdController, TheLeavingControllersFallbackSaysItWasDestroyed) {
  AdRun run;
  run.start();
  run.t.frames(1);
  EXPECT_EQ(run.logged("InterstitialAdTest was destroyed!"), 0);
  // The line must be there as soon as the load returns, before any frame has run.
  ASSERT_TRUE(run.t.world->loadSceneNow("Second"));
  EXPECT_EQ(run.logged("InterstitialAdTest was destroyed!"), 1)
      << "the second controller's fallback went without a word";
  run.t.frames(2);
  // Still 1 after two frames: a second line could only come from the first controller's fallback
  // going too.
  EXPECT_EQ(run.logged("InterstitialAdTest was destroyed!"), 1) << "the first controller's fallback must stay";
  EXPECT_NE(run.t.world->findByPath("Ads/Fallback"), nullptr);
}

TEST(AdController, TheAccessorRegistersAControllerThatHasNotRegisteredItselfYet) {
  // Asker stands before Ads in the scene, so its creation hook runs while the controller has not
  // yet had its own.
  AdRun run(R"({"objects": [{"name": "Asker", "components": [{"type": "AsksForAds"}]}, )" + adsObject("Ads", "1") + "]}");
  run.start();
  ADController* found = run.t.component<AsksForAds>("Asker").found;
  ASSERT_EQ(found, &run.controller()) << "the accessor did not find the scene's controller";
  run.t.frames(1);
  EXPECT_EQ(run.ads().admob.initialized, 1) << "the controller registered by the accessor did not start up";
  // This scene has no controller, so finding Ads afterwards proves that it was carried over and
  // not created anew.
  ASSERT_TRUE(run.t.world->loadSceneNow("Empty"));
  run.t.frames(1);
  ASSERT_NE(run.t.world->findByPath("Ads"), nullptr) << "the controller registered by the accessor went with its scene";
  EXPECT_EQ(ADController::instance(*run.t.world), found);
}

TEST(AdController, WaitForAdFreezesGameTimeWhileAVideoShows) {
  AdRun run;
  run.start();
  run.t.frames(1);
  // A scale other than 1 tells giving back the saved value apart from simply resetting the clock
  // to normal.
  run.t.world->setTimeScale(0.5);
  run.ads().video.holdShowing = true;
  // The routine runs up to its first wait inside this call, so game time is already stopped before
  // the next frame. The video must be marked as showing beforehand, or there would be nothing to
  // wait for.
  run.controller().startRoutine(run.controller().WaitForAd());
  EXPECT_EQ(run.t.world->timeScale(), 0);
  run.t.frames(3);
  EXPECT_EQ(run.t.world->timeScale(), 0) << "game time ran while the video showed";
  run.ads().video.holdShowing = false;
  run.t.frames(1);
  EXPECT_EQ(run.t.world->timeScale(), 0.5) << "the time scale was not given back";
}

// ------------------------------------------------------------------------------------------------
// The splash-time hook
// ------------------------------------------------------------------------------------------------

TEST(LoadAds, StartsTheClockAndLoadsTheNextSceneAfterItsLoadingTime) {
  struct Case {
    const char* fields;
    double seconds;
  };
  // The empty case relies on the component's own default of 6 seconds. The other text begins with
  // a comma because it is spliced in right after the type.
  for (Case c : {Case{"", 6.0}, Case{R"(, "fields": {"loadingtime": 2.5})", 2.5}}) {
    TestWorld t;
    registerGameComponents(t.registry);
    t.addScene("Boot", R"({"objects": []})");
    t.addScene("Splash", std::string(R"({"objects": [{"name": "Loader", "components": [{"type": "LoadAds")") + c.fields +
                             "}]}]}");
    t.addScene("menu", R"({"objects": []})");
    ASSERT_TRUE(t.start());
    // Done in the Boot scene, so that a scale of 1 after the next load can only come from the
    // splash.
    t.world->setTimeScale(0);  // left frozen by whatever came before
    ASSERT_TRUE(t.world->loadSceneNow("Splash"));
    EXPECT_EQ(t.world->timeScale(), 1) << "the splash does not start the clock";
    // At 60 frames a second, 6 s is 360 frames and 2.5 s is 150. Rounding keeps a product that
    // lands just under a whole number from losing a frame.
    const int frames = static_cast<int>(std::lround(c.seconds * 60));
    // Stopping one frame short pins the moment exactly: after 359 frames the splash must still be
    // up, and the 360th must bring the menu.
    t.frames(frames - 1);
    EXPECT_EQ(t.world->sceneName(), "Splash") << "left the splash before " << c.seconds << " s";
    t.frames(1);
    EXPECT_EQ(t.world->sceneName(), "menu") << "still on the splash after " << c.seconds << " s";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(t.diagnostics.empty()) << t.diagnostics.front();
  }
}

// The key is scene data: the splash scene that ships carries it, the code does not.
TEST(LoadAds, TheShippedSplashCarriesTheSdkKey) {
  // Kept in a named variable because the match results point into this text and are read after the
  // search.
  const std::string text = hunt::testing::readFile(std::string(HUNT_ASSETS_DIR) + "/scenes/main/Splash.json");
  std::smatch m;
  // The pattern works on the raw text and expects exactly one space after the colon, so
  // reformatting the scene file can fail this test with the key still in place.
  ASSERT_TRUE(std::regex_search(text, m, std::regex("\"AppLovin_sdk_Key\": \"([^\"]*)\""))) << "no key in the splash";
  std::string key = m[1];
  EXPECT_EQ(key.size(), 86u) << "key \"" << key << "\"";
  // The cast matters because isalnum is undefined for negative values, which a plain char can
  // hold.
  EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_'; }))
      << "key \"" << key << "\" is not URL-safe base64";
}

}  // namespace
}  // namespace game
