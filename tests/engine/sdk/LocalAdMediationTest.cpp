// The local test ads: loads with their latency, fill and failures, the panels a person watches, skips or
// clicks, and the banner strip; every result arrives as an event in a later frame.
#include "engine/sdk/LocalAdMediation.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/sdk/Sdk.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::sdk;

namespace {

// Plays through loads, shows, presses and pauses of the local test ads and compares the events
// they raise, in order. Listen turns each event into a short string in the events list, and Take
// hands over the list and empties it, so a check sees only what is new. Time passes only through
// Frames and Seconds. Results of loads and shows need at least one frame to arrive, while pressing
// a button on the panel reports at once. Settings choose the latency, the fill and the failures.
class LocalAdsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto net = std::make_unique<FakeReachability>();
        // Kept before ownership moves to Sdk, so that a test can still switch the network off.
        network = net.get();
        Sdk::SetNetwork(std::move(net));
        // Half a second is 30 frames, the wait that follows each load in these tests.
        Settings::Set("ads.latency", "0.5");
        ads = std::make_unique<LocalAdMediation>();
        Listen();
    }
    void TearDown() override {
        // The backend goes first, while the world holding its screen and the network it was given
        // still exist.
        ads.reset();
        WorldTest::TearDown();
        Sdk::Reset();
        Settings::Clear();
    }
    // Listeners belong to the current backend, so this must be called again whenever ads is
    // replaced.
    void Listen() {
        AdMediationEvents& e = ads->Events();
        e.rewardedVideoAdShowFailed.AddListener(
            [this](const AdError& err) { Note("rw_show_failed", err.code); });
        e.rewardedVideoAdOpened.AddListener([this] { Note("rw_opened"); });
        e.rewardedVideoAdClosed.AddListener([this] { Note("rw_closed"); });
        e.rewardedVideoAdStarted.AddListener([this] { Note("rw_started"); });
        e.rewardedVideoAdEnded.AddListener([this] { Note("rw_ended"); });
        e.rewardedVideoAdRewarded.AddListener(
            [this](const AdPlacement& p) { Note("rw_rewarded:" + p.rewardName); });
        e.rewardedVideoAdClicked.AddListener([this](const AdPlacement&) { Note("rw_clicked"); });
        e.rewardedVideoAvailabilityChanged.AddListener(
            [this](bool a) { Note(a ? "rw_available" : "rw_unavailable"); });
        e.interstitialAdReady.AddListener([this] { Note("fs_ready"); });
        e.interstitialAdLoadFailed.AddListener(
            [this](const AdError& err) { Note("fs_load_failed", err.code); });
        e.interstitialAdOpened.AddListener([this] { Note("fs_opened"); });
        e.interstitialAdClosed.AddListener([this] { Note("fs_closed"); });
        e.interstitialAdShowSucceeded.AddListener([this] { Note("fs_show_succeeded"); });
        e.interstitialAdShowFailed.AddListener(
            [this](const AdError& err) { Note("fs_show_failed", err.code); });
        e.interstitialAdClicked.AddListener([this] { Note("fs_clicked"); });
        e.bannerAdLoaded.AddListener([this] { Note("bn_loaded"); });
        e.bannerAdLoadFailed.AddListener([this](const AdError& err) { Note("bn_load_failed", err.code); });
        e.bannerAdClicked.AddListener([this] { Note("bn_clicked"); });
    }
    // A code of 0 leaves the name bare; otherwise it is appended, as in "fs_load_failed:509".
    void Note(std::string what, int code = 0) {
        if (code) what += ":" + std::to_string(code);
        events.push_back(std::move(what));
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // Frames of 1/60 s until `seconds` of real time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Init loads a rewarded video by itself, so it is available after one latency without a load
    // call.
    void InitAndLoadRewarded() {
        ads->Init("key");
        Seconds(0.5);
        ASSERT_EQ(Take(), std::vector<std::string>{"rw_available"});
    }

    FakeReachability* network = nullptr;
    std::unique_ptr<LocalAdMediation> ads;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(LocalAdsTest, LoadsTakeTheirLatencyAndFillFailOrLackTheNetworkByTheSettings) {
    const struct {
        bool reachable;
        const char* loadFail;
        const char* fill;
        // The codes tell the causes apart: 509 for no fill, 510 for a load told to fail and 520
        // for no network. A fill of 0.5 is not random: it misses first and then serves every
        // second load.
        Events fourLoads;
    } cases[] = {
        {true, "0", "1", {"fs_ready", "fs_ready", "fs_ready", "fs_ready"}},
        {true, "0", "0.5", {"fs_load_failed:509", "fs_ready", "fs_load_failed:509", "fs_ready"}},
        {true,
         "0",
         "0",
         {"fs_load_failed:509", "fs_load_failed:509", "fs_load_failed:509", "fs_load_failed:509"}},
        {true,
         "1",
         "1",
         {"fs_load_failed:510", "fs_load_failed:510", "fs_load_failed:510", "fs_load_failed:510"}},
        {false,
         "0",
         "1",
         {"fs_load_failed:520", "fs_load_failed:520", "fs_load_failed:520", "fs_load_failed:520"}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh backend, so the pattern of the fill starts from its beginning.
        ads = std::make_unique<LocalAdMediation>();
        Listen();
        network->reachable = c.reachable;
        Settings::Set("ads.load_fail", c.loadFail);
        Settings::Set("ads.fill", "1");
        ads->Init("key");
        Seconds(0.5);  // the rewarded video's load, before the fill setting below applies to interstitials
        Take();
        Settings::Set("ads.fill", c.fill);
        Events got;
        for (int i = 0; i < 4; ++i) {
            ads->LoadInterstitial();
            // After 27 of the 30 frames nothing may have arrived; the last 3 must bring the
            // result.
            Seconds(0.45);
            EXPECT_TRUE(events.empty()) << "a load takes the latency";
            Seconds(0.05);
            for (auto& e : Take())
                got.push_back(e);
        }
        EXPECT_EQ(got, c.fourLoads) << "fill " << c.fill << " load_fail " << c.loadFail << " net "
                                    << c.reachable;
    }
}

TEST_F(LocalAdsTest, AnInterstitialShowsAPanelUntilItIsClosedAndIsUsedUp) {
    InitAndLoadRewarded();
    ads->LoadInterstitial();
    Seconds(0.5);
    ASSERT_EQ(Take(), Events{"fs_ready"});
    ASSERT_TRUE(ads->IsInterstitialReady());

    ads->ShowInterstitial("FS45");
    EXPECT_TRUE(events.empty()) << "nothing is reported inside the call";
    TestAdScreen* screen = ads->Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->PanelFormat(), TestAdScreen::Format::Interstitial);
    EXPECT_EQ(screen->Title(), "Test interstitial");
    // The ad is used up inside the call, before the opened event arrives.
    EXPECT_FALSE(ads->IsInterstitialReady());
    Frames(1);
    EXPECT_EQ(Take(), (Events{"fs_opened", "fs_show_succeeded"}));
    screen->LearnMoreButton()->Press();
    // No frame is needed here: the press raises its event directly.
    EXPECT_EQ(Take(), Events{"fs_clicked"});
    Seconds(LocalAdMediation::InterstitialSeconds);
    EXPECT_TRUE(screen->VideoFinished());
    EXPECT_EQ(screen->Countdown(), "Ad finished");
    EXPECT_TRUE(events.empty()) << "the panel stays until it is closed";
    screen->CloseButton()->Press();
    EXPECT_EQ(Take(), Events{"fs_closed"});
    EXPECT_EQ(screen->PanelFormat(), TestAdScreen::Format::None);

    // Showing does not load a new interstitial, and an empty slot gives 1022.
    ads->ShowInterstitial("FS45");
    Frames(1);
    EXPECT_EQ(Take(), Events{"fs_show_failed:1022"}) << "shown once, then there is none";
}

TEST_F(LocalAdsTest, ARewardedVideoIsWatchedOnlyToTheEndAndLoadsTheNextOneAfterClosing) {
    InitAndLoadRewarded();
    ads->ShowRewardedVideo();
    TestAdScreen* screen = ads->Screen();
    EXPECT_EQ(screen->Title(), "Test rewarded video");
    Frames(1);
    // The loaded video is used up by the show, so it is reported as unavailable before the panel
    // opens.
    EXPECT_EQ(Take(), (Events{"rw_unavailable", "rw_opened", "rw_started"}));
    Seconds(LocalAdMediation::RewardedSeconds - 1);
    // One second before the end there is still no reward.
    EXPECT_EQ(screen->Countdown(), "Reward in 1 s");
    EXPECT_TRUE(events.empty());
    Seconds(1);
    // The reward comes when the video ends and does not wait for the panel to be closed.
    EXPECT_EQ(Take(), (Events{"rw_ended", "rw_rewarded:Virtual Item"}));
    screen->CloseButton()->Press();
    EXPECT_EQ(Take(), Events{"rw_closed"});
    // Closing started the next load, so one latency later a video is available again with no call
    // from the test.
    Seconds(0.5);
    EXPECT_EQ(Take(), Events{"rw_available"});

    // Skipped before the end: closed, and nothing else.
    ads->ShowRewardedVideo();
    Frames(1);
    Take();
    // Two seconds are fewer than the video lasts, so neither rw_ended nor a reward may appear.
    Seconds(2);
    screen->CloseButton()->Press();
    EXPECT_EQ(Take(), Events{"rw_closed"});
}

TEST_F(LocalAdsTest, ShowsFailWhenNothingIsLoadedWhenToldToAndWhileAnotherAdIsUp) {
    ads->Init("key");
    // The load begun by Init still needs its half second, so there is nothing to show yet.
    ads->ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(Take(), Events{"rw_show_failed:1022"});
    Seconds(0.5);
    Take();

    Settings::Set("ads.show_fail", "1");
    // A video is loaded by now, so the 1023 comes from the setting and not from an empty slot.
    ads->ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(Take(), Events{"rw_show_failed:1023"});
    EXPECT_EQ(ads->Screen()->PanelFormat(), TestAdScreen::Format::None);
    Settings::Set("ads.show_fail", "0");

    ads->LoadInterstitial();
    Seconds(0.5);
    Take();
    ads->ShowRewardedVideo();
    // Both shows are called in the same frame. The video already holds the panel, so the
    // interstitial is refused with 1036 and stays loaded.
    ads->ShowInterstitial("FS45");
    Frames(1);
    EXPECT_EQ(Take(), (Events{"rw_unavailable", "rw_opened", "rw_started", "fs_show_failed:1036"}));
    EXPECT_TRUE(ads->IsInterstitialReady()) << "the refused interstitial is still there";
}

TEST_F(LocalAdsTest, TheBannerLoadsDisplaysAtTheBottomTakesClicksAndHides) {
    ads->Init("key");
    // The call creates the screen even though there is no banner to put on it.
    ads->DisplayBanner();
    ASSERT_NE(ads->Screen(), nullptr);
    EXPECT_FALSE(ads->Screen()->BannerVisible()) << "nothing to display before a load";
    ads->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    Seconds(0.5);
    // Both loads take the same latency and finish in the same step, the video of Init before the
    // banner asked for later.
    EXPECT_EQ(Take(), (Events{"rw_available", "bn_loaded"}));
    ads->DisplayBanner();
    EXPECT_TRUE(ads->Screen()->BannerVisible());
    ads->Screen()->BannerButton()->Press();
    EXPECT_EQ(Take(), Events{"bn_clicked"});
    ads->HideBanner();
    EXPECT_FALSE(ads->Screen()->BannerVisible());
}

TEST_F(LocalAdsTest, PauseHoldsLoadsAndTheCountdown) {
    InitAndLoadRewarded();
    ads->ShowRewardedVideo();
    // Leaves a load in progress next to the running countdown, so the pause has both to hold.
    ads->LoadInterstitial();
    Frames(1);
    Take();
    ads->OnApplicationPause(true);
    const float left = ads->Screen()->Remaining();
    // Far longer than the latency, so a load that kept running would have reported by now.
    Seconds(10);
    // Compared exactly, since a held countdown must not move at all.
    EXPECT_EQ(ads->Screen()->Remaining(), left);
    EXPECT_TRUE(events.empty());
    ads->OnApplicationPause(false);
    // The load goes on from where it stopped: one frame had passed before the pause, so the rest
    // fits into these 30.
    Seconds(0.5);
    EXPECT_EQ(Take(), Events{"fs_ready"});
}

TEST_F(LocalAdsTest, TheScreenGoesWithItsBackendAndAnotherWorldGetsItsOwn) {
    ads->Init("key");
    // The id is kept and not the pointer, because the screen does not survive the change of world.
    const ObjectId first = ads->Screen()->Id();
    MakeWorld();
    EXPECT_EQ(ads->Screen(), nullptr);
    // The load makes a screen in the new world, with no second Init.
    ads->LoadInterstitial();
    ASSERT_NE(ads->Screen(), nullptr);
    EXPECT_NE(ads->Screen()->Id(), first);
    ads.reset();
    // The search for the screen comes a frame after its backend has gone.
    Frames(1);
    EXPECT_EQ(FindObjectOfType<TestAdScreen>(), nullptr);
}

}  // namespace
