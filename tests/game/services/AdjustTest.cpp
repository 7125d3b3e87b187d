/*
 * Checks how the attribution controller configures and starts its SDK, when it lets events through
 * and where its tokens come from. The SDK is a fake that records the configurations and events
 * handed to it, and the tests play its part by invoking the callbacks it received. Init is the
 * dividing line: an event tracked before it is lost, not queued. Tokens are looked up through the
 * settings and fall back to built-in defaults.
 */
#include "game/services/Adjust.h"

#include <gtest/gtest.h>

#include <thread>

#include "game/services/ServicesFixture.h"

using namespace Pelorin;
using engine::sdk::AttributionEnvironment;
using engine::sdk::AttributionLogLevel;
using Strings = std::vector<std::string>;

namespace {

class AdjustTest : public testing_support::ServicesTest {};

TEST_F(AdjustTest, InitStartsTheSdkWithTheTokenAndTheEditorsChoicesAndAsksForTheAdvertisingId) {
    Adjust& adjust = *Adjust::Instance();
    EXPECT_EQ(adjust.logLevel, AttributionLogLevel::Verbose);
    EXPECT_EQ(adjust.environment, AttributionEnvironment::Production);
    // Changed before Init, which fills the configuration from these fields. Sandbox differs from
    // the default checked above, so the check on the configuration cannot pass by accident.
    adjust.environment = AttributionEnvironment::Sandbox;
    adjust.Init();
    ASSERT_EQ(attribution->configs.size(), 1u);
    const auto& config = attribution->configs[0];
    EXPECT_EQ(config.appToken, "k7wq2mzd8vxe");
    EXPECT_EQ(config.environment, AttributionEnvironment::Sandbox);
    EXPECT_TRUE(config.allowSuppressLogLevel);
    EXPECT_EQ(config.logLevel, AttributionLogLevel::Verbose);
    EXPECT_FALSE(config.sendInBackground);
    EXPECT_FALSE(config.eventBuffering);
    EXPECT_TRUE(config.launchDeferredDeeplink);
    EXPECT_EQ(config.callbackObjectName, "Adjust");
    EXPECT_TRUE(adjust.Initialized());
    ASSERT_TRUE(attribution->advertisingIdCallback);
    config.attributionChanged(engine::sdk::AttributionInfo{"organic", "", ""});  // does nothing, and safely

    // The id arrives on a thread other than the test's. The join comes before the checks, and no
    // frame runs in between, so whatever the callback does must be done by the time it returns.
    std::thread sdkThread([&] { attribution->DeliverAdvertisingId(""); });
    sdkThread.join();
    EXPECT_EQ(analytics->userIdCalls, 0) << "an empty id changes nothing";
    adjust.Init();
    EXPECT_EQ(attribution->startCalls, 2) << "no guard: each call starts the SDK again";
    std::thread later([&] { attribution->DeliverAdvertisingId("ad-id"); });
    later.join();
    EXPECT_EQ(analytics->UserId(), "ad-id");
}

TEST_F(AdjustTest, EventsBeforeInitAreDroppedAndAfterItSentWithTheirTokensAndParameters) {
    Adjust::TrackEvent(Adjust::RwClicked());
    EXPECT_TRUE(attribution->tracked.empty());
    Adjust::Instance()->Init();
    Adjust::TrackEvent(Adjust::RwClicked());
    Adjust::TrackEvent(Adjust::LevelStart(), "level", "2");
    // Two, not three: Init does not send the event that was dropped before it.
    ASSERT_EQ(attribution->tracked.size(), 2u);
    EXPECT_EQ(attribution->tracked[0].token, "mq5zuf");
    EXPECT_EQ(attribution->tracked[1].token, "pv83td");
    EXPECT_EQ(attribution->tracked[1].callbackParameters,
              (std::vector<std::pair<std::string, std::string>>{{"level", "2"}}));
    EXPECT_EQ(Traced("attribution"), (Strings{"\"token\":\"mq5zuf\"", "\"token\":\"pv83td\""}));
}

TEST_F(AdjustTest, TokensAreSettingsWithTheBuiltInDefaultsAndTheAppTokenIsNeverLogged) {
    EXPECT_EQ(Adjust::RwShown(), "tb29xo");
    EXPECT_EQ(Adjust::RwWatched(), Adjust::FsShown()) << "a watched video and a shown interstitial share one";
    engine::Settings::Set("adjust.app_token", "other-app-token");
    // RwWatched and FsShown are separate settings that share the default wd7kyn, so overriding
    // this one must leave the other unchanged.
    engine::Settings::Set("adjust.token.fs_shown", "fs1234");
    EXPECT_EQ(Adjust::FsShown(), "fs1234");
    EXPECT_EQ(Adjust::RwWatched(), "wd7kyn");
    engine::Log::SetEcho(false);
    engine::LogCapture log;
    Adjust::Instance()->Init();
    EXPECT_EQ(attribution->configs.back().appToken, "other-app-token");
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("other-app-token"), std::string::npos) << line.text;
    Traced("attribution");
    EXPECT_EQ(kept.find("other-app-token"), std::string::npos) << "nor traced";
}

}  // namespace
