// What the local analytics and attribution backends write: one JSON object per line in the persistent data
// folder, with the game time first.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/io/AtomicFile.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/PrimaryAnalytics.h"
#include "engine/sdk/SecondAnalytics.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::sdk;

namespace {

// Runs the local analytics and attribution backends and compares the complete text of the files
// they leave in dataDir, so a missing, extra or reordered line fails a test. The time at the start
// of a line moves only with Frames; without it, events are stamped 0.0000. Warnings are caught by
// LogCapture, with echo switched off in those tests.
class EventLogsTest : public testing_support::WorldTest {
protected:
    // Settings outlive a test, so the advertising id must be cleared before the next one.
    void TearDown() override {
        Settings::Clear();
        WorldTest::TearDown();
    }
    // A file that cannot be read gives an empty string, so the comparison fails and shows the
    // expected text.
    std::string File(std::string_view name) {
        auto text = ReadFile(dataDir / name);
        return text ? text.Value() : std::string();
    }
};

TEST_F(EventLogsTest, PrimaryAnalyticsWritesEventsWithParametersAndTheUserIdWhileCollectionIsOn) {
    LocalPrimaryAnalytics analytics;
    // Events from before collection is enabled are dropped and not kept for later: this name is
    // missing from the file below.
    analytics.LogEvent("before_collection");
    analytics.SetAnalyticsCollectionEnabled(true);
    // 30 frames of 1/60 s make the 0.5000 in both lines.
    Frames(30);
    analytics.LogEvent("ad_fs_shown");
    const AnalyticsParameter place[] = {{"place", "shop \"front\""}};
    std::thread worker([&] { analytics.SetUserId("user-1"); });  // an SDK's callback thread
    // Joined before the next event, so the id is certain to be in the second line and not in the
    // first.
    worker.join();
    analytics.LogEvent("ad_rw_clicked", place);
    EXPECT_EQ(File("analytics.jsonl"),
              "{\"t\":0.5000,\"name\":\"ad_fs_shown\"}\n"
              "{\"t\":0.5000,\"name\":\"ad_rw_clicked\",\"params\":{\"place\":\"shop \\\"front\\\"\"},"
              "\"user\":\"user-1\"}\n");
}

TEST_F(EventLogsTest, DesignEventsNeedTheInitialisedSdk) {
    Log::SetEcho(false);
    LogCapture log;
    LocalSecondAnalytics second;
    second.AddDesignEvent("early");
    EXPECT_EQ(log.Count(LogLevel::Warning, "'early' before the second SDK was initialised"), 1);
    second.Initialize();
    second.AddDesignEvent("ad_bn_loaded");
    EXPECT_EQ(File("design-events.jsonl"), "{\"t\":0.0000,\"name\":\"ad_bn_loaded\"}\n");
}

TEST_F(EventLogsTest, AttributionWritesTokensAfterStartAndNeverTheAppToken) {
    Log::SetEcho(false);
    LogCapture log;
    LocalAttribution attribution;
    attribution.TrackEvent(AttributionEvent("early"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "'early' before the SDK was started"), 1);
    AttributionConfig config("secret-app-token", AttributionEnvironment::Production, true);
    // The most talkative level, so that the search through the log below covers as much output as
    // possible.
    config.logLevel = AttributionLogLevel::Verbose;
    attribution.Start(config);
    AttributionEvent event("wd7kyn");
    attribution.TrackEvent(event);
    // Added after the first call, so only the second line may carry the parameter.
    event.AddCallbackParameter("level", "3");
    attribution.TrackEvent(event);
    EXPECT_EQ(File("attribution.jsonl"),
              "{\"t\":0.0000,\"token\":\"wd7kyn\"}\n"
              "{\"t\":0.0000,\"token\":\"wd7kyn\",\"params\":{\"level\":\"3\"}}\n");
    for (const LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find("secret-app-token"), std::string::npos) << line.text;
}

TEST_F(EventLogsTest, TheAdvertisingIdComesFromTheSettingOnAWorkerThread) {
    const struct {
        const char* setting;
        // The case without a setting must come first, because Set lasts until the tear-down.
        std::string id;
    } cases[] = {{nullptr, ""}, {"ad-id-7", "ad-id-7"}};
    for (const auto& c : cases) {
        if (c.setting) Settings::Set("sdk.advertising_id", c.setting);
        LocalAttribution attribution;
        // Differs from the empty id, so a callback that never ran would be noticed.
        std::string got = "unset";
        std::atomic<bool> offMainThread{false};
        const auto main = std::this_thread::get_id();
        attribution.GetAdvertisingId([&](std::string id) {
            got = std::move(id);
            offMainThread = std::this_thread::get_id() != main;
        });
        // The callback writes a plain string on the worker thread, so it is read only after this
        // wait.
        attribution.WaitIdle();
        EXPECT_EQ(got, c.id);
        EXPECT_TRUE(offMainThread);
    }
}

TEST_F(EventLogsTest, AFolderThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    Log::SetEcho(false);
    LogCapture log;
    // Without the folder the log file cannot be opened, so both of the next events are lost.
    std::filesystem::remove_all(dataDir);
    LocalPrimaryAnalytics analytics;
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("a");
    analytics.LogEvent("b");
    EXPECT_EQ(log.Count(LogLevel::Warning, "analytics.jsonl"), 1);
    std::filesystem::create_directories(dataDir);
    analytics.LogEvent("c");
    analytics.LogEvent("d");
    // Writing works again once the folder is back, but "a" and "b" were not saved up.
    EXPECT_EQ(File("analytics.jsonl"), "{\"t\":0.0000,\"name\":\"c\"}\n{\"t\":0.0000,\"name\":\"d\"}\n");
    EXPECT_EQ(log.Count(LogLevel::Warning, "analytics.jsonl"), 1);
}

}  // namespace
