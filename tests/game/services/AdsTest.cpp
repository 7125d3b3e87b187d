/*
 * Drives the ads controller through interstitials, rewarded videos and banners against a fake
 * mediation SDK. A test asks the controller for an ad, then raises the SDK's events by hand in the
 * order a real ad would report them, and checks the caller's callback, the analytics and
 * attribution events, the toasts and the loading overlay. Time moves only when a test runs frames
 * or advances the clock, which is how the capping rules are checked to a fraction of a second.
 * Interstitials depend on a load request: while one is in progress a show is refused, so tests
 * raise the ready or failed event to end it first.
 */
#include "game/services/Ads.h"

#include <gtest/gtest.h>

#include "game/services/ServicesFixture.h"

using namespace Pelorin;
using engine::sdk::AdError;
using engine::sdk::AdPlacement;
using Strings = std::vector<std::string>;

namespace {

class AdsTest : public testing_support::ServicesTest {
protected:
    engine::sdk::AdMediationEvents& Sdk() { return ads->Events(); }

    // An interstitial that the SDK has ready is shown, reported shown, closed and the next one loaded.
    void ShowOneInterstitial() {
        // The flag stands for what the SDK itself holds, and it is taken back after the show
        // because the ad is used up. Closing starts the next load request, and the ready event at
        // the end finishes it; without that event the open request would block later shows. A
        // failed ASSERT here leaves only this helper, not the calling test.
        ads->interstitialReady = true;
        ASSERT_TRUE(TheAds().ShowInterstitial());
        ads->interstitialReady = false;
        Sdk().interstitialAdOpened.Invoke();
        Sdk().interstitialAdShowSucceeded.Invoke();
        Sdk().interstitialAdClosed.Invoke();
        Sdk().interstitialAdReady.Invoke();
    }
    // A rewarded video shown and watched to its end.
    RewardedVideoState WatchOneRewardedVideo() {
        // Starts as NotReady so that a Watched result can only have come from the callback. The
        // callback writes to this local by reference, so the close event that delivers the result
        // has to be raised before the return.
        RewardedVideoState result = RewardedVideoState::NotReady;
        ads->rewardedAvailable = true;
        TheAds().ShowRewardedVideo("test", [&](RewardedVideoState r) { result = r; });
        Sdk().rewardedVideoAdOpened.Invoke();
        Sdk().rewardedVideoAdEnded.Invoke();
        Sdk().rewardedVideoAdRewarded.Invoke(AdPlacement{"p", "coins", 1});
        Sdk().rewardedVideoAdClosed.Invoke();
        return result;
    }
    // Both conditions are needed: an overlay that is still active but has faded to zero alpha
    // counts as hidden.
    bool LoadingShown() const { return loading->gameObject().ActiveSelf() && loadingImage->Alpha() > 0.0f; }
};

TEST_F(AdsTest, InitStartsTheSdkOnceWithTheKeyAndTheAdvertisingIdAndLoadsTheFirstInterstitialAfterTheDelay) {
    // Set before StartServices, because the id is handed to the SDK as the user id when it is
    // initialised and the banner setting is read when the controller starts.
    ads->advertiserId = "ad-id";
    engine::Settings::Set("ads.banner_allowed", "1");
    EXPECT_FALSE(TheAds().CanShowInterstitial()) << "not initialised";
    EXPECT_FALSE(TheAds().RewardedVideoReady());
    StartServices({{"ironsource_id", std::string("remote-key")}});
    Ads& controller = TheAds();
    EXPECT_EQ(controller.GetState(), Ads::State::Initialized);
    // A second Init after the one StartServices has led to. The count stays at 1, so a repeated
    // call must not initialise the SDK again.
    controller.Init();
    EXPECT_EQ(ads->initCalls, 1);
    EXPECT_EQ(ads->appKey, "remote-key");
    EXPECT_EQ(ads->userId, "ad-id");
    EXPECT_EQ(analytics->UserId(), "ad-id");
    EXPECT_TRUE(controller.BannerAllowed());
    EXPECT_TRUE(controller.InterstitialAllowed());
    EXPECT_TRUE(controller.Enabled()) << "kept on, so the application's pause still reaches the SDK";

    // At 60 frames a second the 3 s delay is 180 frames: 178 frames fall just short of it, and 3
    // more make 181, just past it.
    Frames(60 * 3 - 2);
    EXPECT_EQ(ads->interstitialLoads, 0) << "the first load waits 3 s of game time";
    Frames(3);
    EXPECT_EQ(ads->interstitialLoads, 1);
    EXPECT_TRUE(controller.RequestingInterstitial());
    EXPECT_FALSE(controller.InterstitialValid());
    EXPECT_EQ(ads->bannerLoads, 0) << "no operation of the controller loads a banner";

    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    EXPECT_EQ(ads->pauses, (std::vector<bool>{true, false}));
}

// The capping rules over one run. Times are seconds of real time since the application started; the
// controller starts at about 0.7 s with the defaults (45 s after a watched rewarded video, counted from the
// start; 30 s before the first interstitial, counted from Init; 45 s between interstitials; 10 games), and
// its first load request has ended by 4 s.
TEST_F(AdsTest, CappingRulesOverTimeAndPlayCounts) {
    // The rows form one continuous run, so each depends on those before it and they can't be
    // reordered. The show at 46 s blocks until 91 s, which is why 90 is refused and 91.1 allowed;
    // the refusal at 90 also needs the 10 earlier plays to have been reset by that show. The video
    // at 100 s blocks until 145 s, although by then 10 games have been played since the show at 92
    // s.
    enum Action { None, Show, Watch, Play, VipOn, VipOff, RequestFails };
    const struct {
        double time;
        Action action;
        int plays;  // for Play: the plays added
        bool canShow;
        const char* why;
    } steps[] = {
        {4, None, 0, false, "the rewarded-video capping counts from the start"},
        {4, Play, 10, false, "the games count never overrides the rewarded-video capping"},
        {31, None, 0, false, "the first capping has passed, the rewarded-video capping has not"},
        {44.9, None, 0, false, "44.9 s since the start"},
        {45.1, None, 0, true, "both passed"},
        {45.1, VipOn, 0, false, "never for a VIP"},
        {45.1, VipOff, 0, true, "the VIP flag is of this run only"},
        {46, Show, 0, false, "just shown; the games count restarts at the show"},
        {90, None, 0, false, "44 s after the last one"},
        {91.1, None, 0, true, "45 s after the last one"},
        {92, Show, 0, false, "shown again"},
        {93, Play, 9, false, "9 games since the last one"},
        {93, Play, 1, true, "10 games since the last one override the time capping"},
        {100, Watch, 0, false, "a watched rewarded video blocks interstitials for 45 s"},
        {144.9, None, 0, false, "44.9 s after it, even with the games count reached"},
        {145.1, None, 0, true, "45 s after it"},
        {145.1, RequestFails, 0, false, "a load request in progress blocks a show"},
    };
    StartServices();
    // 181 frames carry the controller past its 3 s delay, to roughly 3.7 s since the start, so the
    // first load has been requested. The ready event then ends that request, leaving time and play
    // counts to decide the early rows.
    Frames(60 * 3 + 1);
    ASSERT_EQ(ads->interstitialLoads, 1);
    Sdk().interstitialAdReady.Invoke();
    for (const auto& s : steps) {
        // The clock moves first, then the action runs, and the check follows with no frame in
        // between, so canShow describes the moment right after the action. Rows that share a time
        // test the effect of the action alone.
        AdvanceTo(s.time);
        switch (s.action) {
            case Show:
                ShowOneInterstitial();
                break;
            case Watch:
                ASSERT_EQ(WatchOneRewardedVideo(), RewardedVideoState::Watched);
                break;
            case Play:
                TheProfile().SetPlayCount(TheProfile().PlayCount() + s.plays);
                break;
            case VipOn:
                TheProfile().SetVip(true);
                break;
            case VipOff:
                TheProfile().SetVip(false);
                break;
            // The last Show row left interstitialReady false, so the controller believes it has an
            // interstitial while the SDK has none. CanShowInterstitial was true just before this,
            // yet the show returns false.
            case RequestFails:
                // Nothing ready at the SDK: the show starts a new load request and waits for it.
                ASSERT_FALSE(TheAds().ShowInterstitial());
                break;
            case None:
                break;
        }
        EXPECT_EQ(TheAds().CanShowInterstitial(), s.canShow) << "at " << s.time << " s: " << s.why;
    }
}

TEST_F(AdsTest, ThreeLoadFailuresEndTheRequestAndTheNextAllowedShowStartsANewOne) {
    engine::Settings::Set("ads.banner_allowed", "0");
    // Both cappings are zero so that time can't refuse the show further down; only the state of
    // the load request matters here.
    StartServices({{"interstitial_reward_capping_time", 0.0}, {"first_interstitial_capping_time", 0.0}});
    Frames(60 * 3 + 1);
    ASSERT_EQ(ads->interstitialLoads, 1);
    const AdError noFill{509, "no fill"};
    Sdk().interstitialAdLoadFailed.Invoke(noFill);
    Sdk().interstitialAdLoadFailed.Invoke(noFill);
    EXPECT_EQ(ads->interstitialLoads, 3) << "two retries at once";
    EXPECT_TRUE(TheAds().RequestingInterstitial());
    // Loads 1, 2 and 3 have now all failed. The first two failures each started another load from
    // within the event, without waiting for a frame; the third ends the request.
    Sdk().interstitialAdLoadFailed.Invoke(noFill);
    EXPECT_EQ(ads->interstitialLoads, 3) << "no fourth attempt";
    EXPECT_EQ(TheAds().GetInterstitialState(), InterstitialState::LoadFailed);
    EXPECT_FALSE(TheAds().RequestingInterstitial());
    Frames(600);
    EXPECT_EQ(ads->interstitialLoads, 3) << "idle until something asks again";

    int finished = 0;
    EXPECT_FALSE(TheAds().ShowInterstitial([&] { ++finished; }));
    EXPECT_EQ(finished, 1) << "the caller goes on at once";
    // The three failures logged nothing when they happened. The outcome of the last load is logged
    // by the show that finds nothing ready, after the event for the request itself.
    EXPECT_EQ(AnalyticsNames(), (Strings{"ad_fs_requested", "ad_fs_load_failed"}));
    EXPECT_EQ(ads->interstitialLoads, 4);
    // The show opened a new request, so the count of attempts starts again from zero instead of
    // carrying over the three failures.
    EXPECT_EQ(TheAds().InterstitialAttempts(), 0);
    EXPECT_EQ(TheAds().GetInterstitialState(), InterstitialState::NotReady);
    Sdk().interstitialAdReady.Invoke();
    EXPECT_EQ(TheAds().GetInterstitialState(), InterstitialState::Available);
    EXPECT_FALSE(TheAds().RequestingInterstitial());
}

TEST_F(AdsTest, AnInterstitialRunsTheCallersActionOnceWhenShownOrFailedAndLogsItsEvents) {
    // With the time cappings at zero and the games threshold out of reach, neither can refuse a
    // show, and the zero also appears in the placement name checked below.
    StartServices({{"interstitial_reward_capping_time", 0.0},
                   {"first_interstitial_capping_time", 0.0},
                   {"interstitial_capping_time", 0.0},
                   {"games_for_interstitial", std::int64_t{1000}}});
    Frames(60 * 3 + 1);
    Sdk().interstitialAdReady.Invoke();
    ClearTrace();
    int finished = 0;
    ads->interstitialReady = true;
    ASSERT_TRUE(TheAds().ShowInterstitial([&] { ++finished; }));
    EXPECT_EQ(ads->shownPlacements, Strings{"FS0"}) << "FS and the capping time";
    EXPECT_EQ(finished, 0) << "not before the SDK reports it";
    Sdk().interstitialAdOpened.Invoke();
    Sdk().interstitialAdShowSucceeded.Invoke();
    EXPECT_EQ(finished, 1);
    // A failure reported after the success must not run the caller's action again, but it is still
    // logged and still starts a load. With the first load from the start and the one after
    // closing, that makes the 3 loads checked below.
    Sdk().interstitialAdShowFailed.Invoke(AdError{1, "late"});
    EXPECT_EQ(finished, 1) << "once per show, whatever else the SDK reports";
    EXPECT_EQ(AnalyticsNames(), (Strings{"ad_fs_requested", "ad_fs_shown", "ad_fs_show_failed"}));
    EXPECT_EQ(Tokens(), Strings{"wd7kyn"});
    EXPECT_TRUE(TheAds().InterstitialShown());
    Sdk().interstitialAdClosed.Invoke();
    EXPECT_EQ(ads->interstitialLoads, 3) << "the failure's retry and the next one after closing";
    EXPECT_EQ(Traced("ad"), (Strings{"\"format\":\"interstitial\",\"action\":\"show\"",
                                     "\"format\":\"interstitial\",\"action\":\"shown\"",
                                     "\"format\":\"interstitial\",\"action\":\"show_failed\"",
                                     "\"format\":\"interstitial\",\"action\":\"load\"",
                                     "\"format\":\"interstitial\",\"action\":\"closed\"",
                                     "\"format\":\"interstitial\",\"action\":\"load\""}));

    // A show call that throws: the action runs at once, and a failure the SDK reports after it does not run
    // it again.
    Sdk().interstitialAdReady.Invoke();
    // interstitialReady is still true from the first half, so the show gets as far as the SDK call
    // that throws. It returns true all the same, and the action has already run by then.
    ads->throwOnShowInterstitial = true;
    finished = 0;
    EXPECT_TRUE(TheAds().ShowInterstitial([&] { ++finished; }));
    EXPECT_EQ(finished, 1);
    Sdk().interstitialAdShowFailed.Invoke(AdError{1, "failed"});
    EXPECT_EQ(finished, 1);
}

// With nothing ready at the SDK, the show logs what the last load came to, starts a new load request and
// lets the caller go on at once.
TEST_F(AdsTest, WithNothingReadyTheShowLogsTheLastLoadsOutcomeAndLoadsAgain) {
    StartServices({{"interstitial_reward_capping_time", 0.0},
                   {"first_interstitial_capping_time", 0.0},
                   {"interstitial_capping_time", 0.0}});
    // No frames have run since the start, so the 3 s delay has not passed and the first case
    // really comes before any load.
    const AdError noFill{509, "no fill"};
    const struct {
        const char* situation;
        std::function<void()> before;
        const char* logged;
    } cases[] = {
        {"before the first load", [] {}, "ad_fs_not_ready"},
        {"a loaded interstitial that the SDK no longer has", [&] { Sdk().interstitialAdReady.Invoke(); },
         "ad_fs_ready"},
        {"three failed attempts",
         [&] {
             for (int i = 0; i < 3; ++i)
                 Sdk().interstitialAdLoadFailed.Invoke(noFill);
         },
         "ad_fs_load_failed"},
    };
    int loads = 0;
    // The cases build on each other: each show leaves a load request in progress, and the next
    // case's before() ends it with a ready event or three failures. Without that,
    // CanShowInterstitial would be false.
    for (const auto& c : cases) {
        c.before();
        ASSERT_TRUE(TheAds().CanShowInterstitial()) << c.situation;
        analytics->events.clear();
        // Read after before(), because the third case's first two failures start loads of their
        // own; only the one load started by the show should be counted.
        loads = ads->interstitialLoads;
        int finished = 0;
        EXPECT_FALSE(TheAds().ShowInterstitial([&] { ++finished; })) << c.situation;
        EXPECT_EQ(finished, 1) << c.situation;
        EXPECT_EQ(AnalyticsNames(), (Strings{"ad_fs_requested", c.logged})) << c.situation;
        EXPECT_EQ(ads->interstitialLoads, loads + 1) << c.situation;
        EXPECT_TRUE(TheAds().RequestingInterstitial());
    }
    EXPECT_FALSE(TheAds().ShowInterstitial()) << "the request blocks the next show";
}

TEST_F(AdsTest, AWatchedRewardedVideoHidesTheOverlayAtOpeningAndReportsWatchedOnce) {
    StartServices();
    ads->rewardedAvailable = true;
    ASSERT_TRUE(TheAds().RewardedVideoReady());
    ClearTrace();
    std::vector<RewardedVideoState> results;
    TheAds().ShowRewardedVideo("shop", [&](RewardedVideoState r) { results.push_back(r); });
    EXPECT_EQ(ads->rewardedShows, 1);
    EXPECT_TRUE(TheAds().RewardedVideoPending());
    // The wait lets the overlay's alpha change, since LoadingShown needs it above zero. The same
    // wait after the opened event gives it time to fade out again.
    Frames(40);
    EXPECT_TRUE(LoadingShown()) << "the loading overlay covers the wait for the video";
    Sdk().rewardedVideoAdOpened.Invoke();
    Frames(40);
    EXPECT_FALSE(LoadingShown());
    Sdk().rewardedVideoAdStarted.Invoke();
    Sdk().rewardedVideoAdEnded.Invoke();
    Sdk().rewardedVideoAdRewarded.Invoke(AdPlacement{"p", "coins", 1});
    EXPECT_TRUE(results.empty()) << "the result comes when the video closes";
    // Taken just before the close, which starts the 45 s capping. The two waits of 40 frames add
    // about 1.3 s to a start at about 0.7 s, so 44 s after this point is already past 45 s since
    // the start, and only the close can explain the refusal.
    const float before = Ads::Clock();
    Sdk().rewardedVideoAdClosed.Invoke();
    EXPECT_EQ(results, std::vector<RewardedVideoState>{RewardedVideoState::Watched});
    EXPECT_FALSE(TheAds().RewardedVideoPending());
    Sdk().rewardedVideoAdClosed.Invoke();
    EXPECT_EQ(results.size(), 1u) << "one result per video";

    EXPECT_EQ(AnalyticsNames(), (Strings{"ad_rw_clicked", "ad_rw_shown", "ad_rw_watched", "ad_rw_watched"}))
        << "the second close repeats the watched event: the state stays Watched until the next video";
    for (const auto& e : analytics->events)
        EXPECT_EQ(e.parameters, (std::vector<engine::sdk::AnalyticsParameter>{{"place", "shop"}}));
    EXPECT_EQ(Tokens(), (Strings{"mq5zuf", "tb29xo", "wd7kyn", "wd7kyn"}));
    EXPECT_EQ(Traced("analytics").front(), "\"name\":\"ad_rw_clicked\",\"params\":{\"place\":\"shop\"}");
    EXPECT_EQ(Traced("attribution").front(), "\"token\":\"mq5zuf\"");
    AdvanceTo(before + 44.0);
    EXPECT_FALSE(TheAds().CanShowInterstitial()) << "the rewarded-video capping counts from the close";
}

TEST_F(AdsTest, RewardedVideoResultsClosedEarlyFailedRefusedAndNotAvailable) {
    StartServices();
    std::vector<RewardedVideoState> results;
    auto record = [&](RewardedVideoState r) { results.push_back(r); };

    // Closed before its end: Closed, no watched event, the clock unchanged.
    ads->rewardedAvailable = true;
    TheAds().ShowRewardedVideo("a", record);
    Sdk().rewardedVideoAdOpened.Invoke();
    Sdk().rewardedVideoAdClosed.Invoke();
    EXPECT_EQ(results, std::vector<RewardedVideoState>{RewardedVideoState::Closed});
    EXPECT_EQ(AnalyticsNames(), (Strings{"ad_rw_clicked", "ad_rw_shown"}));
    AdvanceTo(46);
    EXPECT_TRUE(TheAds().CanShowInterstitial()) << "no watched video, so only the start counts";

    // A show failure: Failed, the overlay hidden, and three toasts in this order.
    results.clear();
    analytics->events.clear();
    ClearTrace();
    TheAds().ShowRewardedVideo("b", record);
    // No opened event comes first, so the failure itself has to hide the overlay and release the
    // pending video. If it stayed pending, the request for "c" below would be refused.
    Sdk().rewardedVideoAdShowFailed.Invoke(AdError{1023, "failed"});
    EXPECT_EQ(results, std::vector<RewardedVideoState>{RewardedVideoState::Failed});
    EXPECT_EQ(AnalyticsNames(), (Strings{"ad_rw_clicked", "ad_rw_show_failed"}));
    EXPECT_EQ(Toasts(),
              (Strings{"No video available at the moment. Try again later",
                       "Video failed to show. Please retry", "Video failed to show. Please retry"}));
    Frames(40);
    EXPECT_FALSE(LoadingShown());

    // Refused while one is pending: Closed at once; the pending one keeps its callback but takes the new
    // place for its later events.
    results.clear();
    analytics->events.clear();
    std::vector<RewardedVideoState> first;
    TheAds().ShowRewardedVideo("c", [&](RewardedVideoState r) { first.push_back(r); });
    TheAds().ShowRewardedVideo("d", record);
    EXPECT_EQ(results, std::vector<RewardedVideoState>{RewardedVideoState::Closed});
    // The videos for "a", "b" and "c" reached the SDK; the refused "d" did not.
    EXPECT_EQ(ads->rewardedShows, 3);
    Sdk().rewardedVideoAdOpened.Invoke();
    // No rewarded event is raised in this sequence, and the result is still Watched: the ended
    // event before the close is enough.
    Sdk().rewardedVideoAdEnded.Invoke();
    Sdk().rewardedVideoAdClosed.Invoke();
    EXPECT_EQ(first, std::vector<RewardedVideoState>{RewardedVideoState::Watched});
    // One clicked event from "c", then shown and watched. The refused request logs no click of its
    // own, yet its place replaces "c" in the shown event at index 1.
    ASSERT_EQ(analytics->events.size(), 3u);
    EXPECT_EQ(analytics->events[1].parameters[0].value, "d");

    // None available: NotReady at once with the reachability's toast.
    const struct {
        bool reachable;
        const char* toast;
    } unavailable[] = {{false, "No internet connection. Try again"},
                       {true, "No video available at the moment. Try again later"}};
    ads->rewardedAvailable = false;
    for (const auto& c : unavailable) {
        network->reachable = c.reachable;
        results.clear();
        analytics->events.clear();
        ClearTrace();
        // With no video available the callback runs inside this call, and only the not-available
        // event is logged, without a click. Nothing stays pending, so the next pass starts clean.
        TheAds().ShowRewardedVideo("e", record);
        EXPECT_EQ(results, std::vector<RewardedVideoState>{RewardedVideoState::NotReady});
        EXPECT_EQ(AnalyticsNames(), Strings{"ad_rw_not_available"});
        EXPECT_EQ(Toasts(), Strings{c.toast});
        EXPECT_FALSE(TheAds().RewardedVideoPending());
    }
}

TEST_F(AdsTest, ACallbackMayAskForTheNextVideoAndAVideoThatVanishesBeforeTheShowFails) {
    StartServices();
    ads->rewardedAvailable = true;
    std::vector<std::string> results;
    // The second request is made from inside the first one's callback, while the close is still
    // being handled. The controller must release the first video before it runs the callback, or
    // this request would be refused as Closed, and must not clear the new callback afterwards.
    TheAds().ShowRewardedVideo("first", [&](RewardedVideoState r) {
        results.push_back("first:" + std::string(RewardedVideoStateName(r)));
        TheAds().ShowRewardedVideo("second", [&](RewardedVideoState r2) {
            results.push_back("second:" + std::string(RewardedVideoStateName(r2)));
        });
    });
    Sdk().rewardedVideoAdOpened.Invoke();
    Sdk().rewardedVideoAdClosed.Invoke();
    EXPECT_EQ(results, Strings{"first:Closed"});
    EXPECT_TRUE(TheAds().RewardedVideoPending()) << "the second video's callback is kept";
    Sdk().rewardedVideoAdOpened.Invoke();
    Sdk().rewardedVideoAdEnded.Invoke();
    Sdk().rewardedVideoAdClosed.Invoke();
    EXPECT_EQ(results, (Strings{"first:Closed", "second:Watched"}));

    // Available at the check, gone just before the show: the caller hears Failed at once, instead of
    // waiting behind the overlay for an event that never comes.
    results.clear();
    ClearTrace();
    int asked = 0;
    // Answers true to the first question and false to later ones, so the video passes the
    // controller's availability check and is gone when it asks again right before the show.
    ads->rewardedAvailableAnswer = [&] { return ++asked == 1; };
    const int shows = ads->rewardedShows;
    TheAds().ShowRewardedVideo(
        "third", [&](RewardedVideoState r) { results.push_back(std::string(RewardedVideoStateName(r))); });
    EXPECT_EQ(results, Strings{"Failed"});
    EXPECT_EQ(ads->rewardedShows, shows) << "nothing to show";
    EXPECT_FALSE(TheAds().RewardedVideoPending());
    EXPECT_EQ(Toasts(), (Strings{"No video available at the moment. Try again later",
                                 "Video failed to show. Please retry"}));
    Frames(40);
    EXPECT_FALSE(LoadingShown());
}

TEST_F(AdsTest, TheBannerShowsOnlyWhenAllowedLoadedEnabledAndNotVip) {
    StartServices();
    Ads& controller = TheAds();
    EXPECT_FALSE(controller.BannerAllowed());
    controller.LoadBanner();
    EXPECT_EQ(ads->bannerLoads, 1);
    EXPECT_EQ(ads->bannerPosition, engine::sdk::BannerPosition::Bottom);
    Sdk().bannerAdLoaded.Invoke();
    // CanShowBanner does not include the allowed setting: it is true here although BannerAllowed
    // is false, and the display is held back separately.
    EXPECT_TRUE(controller.CanShowBanner());
    EXPECT_EQ(ads->bannerDisplays, 0) << "not allowed: the loaded banner is not displayed";
    controller.LoadBanner();
    EXPECT_EQ(ads->bannerLoads, 1) << "one is loaded already";
    Sdk().bannerAdClicked.Invoke();
    // A failed load withdraws the banner that was loaded before, so it can no longer be shown.
    Sdk().bannerAdLoadFailed.Invoke(AdError{509, "no fill"});
    EXPECT_FALSE(controller.BannerReady());
    EXPECT_FALSE(controller.CanShowBanner());
    EXPECT_EQ(AnalyticsNames(), (Strings{"ad_bn_loaded", "ad_bn_clicked", "ad_bn_load_failed"}));

    // Allowed by the setting, read when the controller starts.
    MakeWorld();
    // The setting is read at the controller's start, so the second half needs a fresh controller.
    // The singletons are reset after the new world is made, the fakes are installed anew, which
    // brings their counts back to zero, and the scenes are attached to the new world. The setting
    // must be in place before StartServices. The reference named controller belongs to the first
    // half and is not used from here on.
    Pelorin::detail::ResetSingletonsForTests();
    InstallServiceFakes();
    scenes = &testing_support::InstallCodeScenes(*world);
    analytics->events.clear();
    engine::Settings::Set("ads.banner_allowed", "1");
    StartServices();
    Ads& allowed = TheAds();
    ASSERT_TRUE(allowed.BannerAllowed());
    allowed.ShowBanner();
    EXPECT_EQ(ads->bannerDisplays, 0) << "nothing loaded";
    allowed.LoadBanner();
    Sdk().bannerAdLoaded.Invoke();
    EXPECT_EQ(ads->bannerDisplays, 1) << "a loaded banner shows at once";
    // The throwing display is still counted by the fake: one display came from the loaded event
    // and one from this ShowBanner, which makes 2. HideBanner must also return normally with the
    // flag set.
    ads->throwOnBanner = true;
    allowed.ShowBanner();
    allowed.HideBanner();
    EXPECT_EQ(ads->bannerDisplays, 2);
    EXPECT_EQ(ads->bannerHides, 1);
    EXPECT_EQ(AnalyticsNames(), (Strings{"ad_bn_loaded", "ad_bn_shown", "ad_bn_shown"}))
        << "a display that throws is ignored and still logged";
    TheProfile().SetVip(true);
    EXPECT_FALSE(allowed.CanShowBanner());
    // The count stays at 2, so ShowBanner itself refuses for a VIP and does not rely on the caller
    // to ask CanShowBanner first.
    allowed.ShowBanner();
    EXPECT_EQ(ads->bannerDisplays, 2);
}

}  // namespace
