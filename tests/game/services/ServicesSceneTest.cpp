// The services as the shipped scenes run them, on the local backends: the boot scene starts them, the ads
// demo runs every flow headless, and the sample scene's ads panel lets a person run each one.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/android/ToastView.h"
#include "engine/core/Settings.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/SceneFile.h"
#include "engine/sdk/LocalAdMediation.h"
#include "game/frame/GameManager.h"
#include "game/scenes/SceneManager.h"
#include "game/services/Ads.h"
#include "game/services/Config.h"
#include "game/services/SampleAdsPanel.h"
#include "support/GameWorld.h"

using namespace Pelorin;
using Strings = std::vector<std::string>;

namespace {

// Runs the scenes on the local backends instead of fakes. Those write their events to files in the
// data folder, and the tests read the files back to see what was sent.
class ServicesScene : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        using namespace engine::sdk;
        auto remote = std::make_unique<LocalRemoteConfig>();
        // The Sdk owns the service after the next line; Boot needs this pointer to wait for its
        // worker.
        localRemote = remote.get();
        Sdk::SetRemoteConfig(std::move(remote));
        Sdk::SetAds(std::make_unique<LocalAdMediation>());
        Sdk::SetAnalytics(std::make_unique<LocalPrimaryAnalytics>());
        Sdk::SetSecondAnalytics(std::make_unique<LocalSecondAnalytics>());
        Sdk::SetAttribution(std::make_unique<LocalAttribution>());
        Sdk::SetNetwork(std::make_unique<LocalReachability>());
        world->SetSceneSource(std::make_unique<engine::SceneFile>());
        GameManager::SetFirebaseOk(false);
    }
    void TearDown() override {
        // Settings outlive a test. A dev.ads_demo left set would start the demo in the test that
        // expects it to stay idle.
        engine::Settings::Clear();
        GameManager::SetFirebaseOk(false);
        GameWorldTest::TearDown();
    }
    // Boots the shipped boot scene with the app services ready, and lets the remote configuration's worker
    // finish before the frame that copies its values, so the run does not depend on thread timing.
    void Boot() {
        ASSERT_NE(world->LoadScene("GameManager"), nullptr);
        appServices->Complete(engine::sdk::DependencyStatus::Available);
        Frames(1);
        // Both steps are over before the next frame, so a single copy takes the state straight to
        // Fetched and starts the ads with the fetched values.
        localRemote->WaitIdle();
        Frames(1);
        ASSERT_EQ(Config::Instance()->GetState(), Config::State::Fetched);
        ASSERT_EQ(Ads::Instance()->GetState(), Ads::State::Initialized);
    }
    // Call it before Boot, since the file is read by the one fetch of the run. The defaults of 45,
    // 45 and 30 become 10, 3 and 2, short enough for the demo's flows to follow each other within
    // the test's few seconds of game time.
    void LowerCaps() {
        std::ofstream(dataDir / "remote-config.json")
            << R"({"interstitial_capping_time": 10, "interstitial_reward_capping_time": 3,)"
               R"( "first_interstitial_capping_time": 2})";
    }
    // The "name" (or "token") of every line of a file of the data folder.
    Strings Values(std::string_view file, std::string_view member) {
        Strings out;
        auto text = engine::ReadFile(dataDir / file);
        // A missing file counts as no events, which is what a run that logs nothing may leave
        // behind.
        if (!text) return out;
        const std::string key = "\"" + std::string(member) + "\":\"";
        std::size_t at = 0;
        // A plain text search, not a JSON parse: from "name":"ad_fs_shown" it takes what lies
        // between the key and the next quote. Lines without the member add nothing, so the result
        // can be shorter than the file.
        while ((at = text.Value().find(key, at)) != std::string::npos) {
            at += key.size();
            out.push_back(text.Value().substr(at, text.Value().find('"', at) - at));
        }
        return out;
    }
    // Takes a point in game time, not a duration: RunUntil(21) after RunUntil(16) runs about 5
    // seconds more.
    void RunUntil(double gameTime) {
        while (engine::Time::GameTime() < gameTime)
            Frames(1);
    }
    engine::sdk::TestAdScreen* Screen() { return engine::FindObjectOfType<engine::sdk::TestAdScreen>(); }

    engine::sdk::LocalRemoteConfig* localRemote = nullptr;
};

TEST_F(ServicesScene, TheAdsDemoWritesEveryFlowsEventsInOrderWithLoweredCaps) {
    // The caps and the settings have to be in place before Boot, which fetches the configuration
    // and starts the ads.
    LowerCaps();
    engine::Settings::Set("dev.ads_demo", "1");
    engine::Settings::Set("ads.banner_allowed", "1");
    engine::LogCapture log;
    Boot();
    RunUntil(16);
    const Strings flows = {"ad_fs_requested", "ad_fs_shown",  "ad_rw_clicked", "ad_rw_shown",
                           "ad_rw_watched",   "ad_bn_loaded", "ad_bn_shown"};
    EXPECT_EQ(Values("analytics.jsonl", "name"), flows);
    EXPECT_EQ(Values("design-events.jsonl", "name"), flows);
    EXPECT_EQ(Values("attribution.jsonl", "token"), (Strings{"wd7kyn", "mq5zuf", "tb29xo", "wd7kyn"}));
    // Only three of the seven events carry a place, so this list is shorter than the list of
    // names.
    EXPECT_EQ(Values("analytics.jsonl", "place"), (Strings{"ads_demo", "ads_demo", "ads_demo"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[ads demo] rewarded video: Watched"), 1);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();

    RunUntil(21);
    // Two more events, 9 in all: the request and the showing of the next interstitial.
    EXPECT_EQ(Values("analytics.jsonl", "name").size(), flows.size() + 2) << "the next round's interstitial";
}

TEST_F(ServicesScene, WithoutTheSettingTheDemoDoesNothing) {
    Boot();
    RunUntil(12);
    EXPECT_TRUE(Values("analytics.jsonl", "name").empty());
    EXPECT_EQ(Screen()->PanelFormat(), engine::sdk::TestAdScreen::Format::None);
}

TEST_F(ServicesScene, TheSamplePanelsButtonsRunEachFlowForAPerson) {
    engine::Settings::Set("ads.banner_allowed", "1");
    Boot();
    SceneManager* sm = SceneManager::Instance();
    sm->OpenScene(SceneID::Sample);
    // The scene loads over several frames. The limit lets a load that never ends fail at the panel
    // check below instead of hanging.
    for (int i = 0; i < 1000 && !sm->GetLoadedScene(SceneID::Sample); ++i)
        Frames(1);
    Frames(40);  // the first rewarded video loads meanwhile
    auto* panel = engine::FindObjectOfType<SampleAdsPanel>();
    ASSERT_NE(panel, nullptr);
    // The buttons and the label are used through these references from here on, so an unlinked one
    // stops the test before it is dereferenced.
    ASSERT_TRUE(panel->interstitialButton && panel->rewardedButton && panel->loadBannerButton &&
                panel->showBannerButton && panel->hideBannerButton && panel->status);

    panel->interstitialButton->Press();
    EXPECT_EQ(panel->status->text, "Interstitial: held back by the capping") << "the defaults hold it back";

    panel->rewardedButton->Press();
    Frames(1);
    ASSERT_EQ(Screen()->PanelFormat(), engine::sdk::TestAdScreen::Format::Rewarded);
    // Enough frames for the test video to play out. The result is reported when the screen is
    // closed, so it must have finished before the press to count as watched.
    Frames(60 * 5);
    ASSERT_TRUE(Screen()->VideoFinished());
    Screen()->CloseButton()->Press();
    EXPECT_EQ(panel->status->text, "Rewarded video: watched, reward earned");

    // Pressed with no frame in between, so the next video has had no time to load.
    panel->rewardedButton->Press();
    EXPECT_EQ(panel->status->text, "Rewarded video: NotReady, no reward") << "the next one is still loading";
    ASSERT_NE(engine::android::ToastView::Find(), nullptr);
    EXPECT_EQ(engine::android::ToastView::Find()->Showing(),
              "No video available at the moment. Try again later");

    panel->showBannerButton->Press();
    EXPECT_EQ(panel->status->text, "Banner: load one first");
    panel->loadBannerButton->Press();
    EXPECT_EQ(panel->status->text, "Banner: loading");
    // Loading takes a number of frames. The banner then appears without a press on the show
    // button, because ads.banner_allowed is set.
    Frames(31);
    EXPECT_TRUE(Screen()->BannerVisible()) << "a loaded banner shows at once when allowed";
    panel->hideBannerButton->Press();
    EXPECT_FALSE(Screen()->BannerVisible());
    // Hiding keeps the loaded banner, so it can be shown again without another load.
    panel->showBannerButton->Press();
    EXPECT_EQ(panel->status->text, "Banner: shown");
    EXPECT_TRUE(Screen()->BannerVisible());
}

}  // namespace
