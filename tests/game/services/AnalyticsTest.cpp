/*
 * Checks how one logged event reaches two fake analytics services and the trace. The second
 * service gets the event's name within the LogEvent call, while the primary one gets name and
 * parameters only once GameManager's Firebase flag is true. Until then the events queue, and a
 * frame run after the flag turns true drains them in order. The fixture sets the flag to true, so
 * the tests of the queue clear it before their first event.
 */
#include "game/services/Analytics.h"

#include <gtest/gtest.h>

#include "game/services/ServicesFixture.h"

using namespace Pelorin;
using engine::sdk::AnalyticsParameter;
using Logged = engine::sdk::FakePrimaryAnalytics::Logged;
using Strings = std::vector<std::string>;

namespace {

class AnalyticsTest : public testing_support::ServicesTest {};

TEST_F(AnalyticsTest, CreationStartsTheSecondSdk) {
    Analytics::Instance();
    Analytics::Instance();
    EXPECT_EQ(secondAnalytics->initializeCalls, 1);
}

TEST_F(AnalyticsTest, EventsBeforeReadinessWaitAndGoOutInOrderWithTheirParametersInTheFirstReadyFrame) {
    GameManager::SetFirebaseOk(false);
    Analytics& a = *Analytics::Instance();
    a.LogEvent("ad_fs_requested");
    a.LogEvent("ad_rw_clicked", "place", "shop");
    a.LogEvent("two", "first", "1", "second", "2");
    EXPECT_EQ(secondAnalytics->designEvents, (Strings{"ad_fs_requested", "ad_rw_clicked", "two"}))
        << "design events go out at once";
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(a.QueuedEvents(), 3u);
    Frames(10);
    EXPECT_TRUE(analytics->events.empty()) << "still not ready";

    GameManager::SetFirebaseOk(true);
    Frames(1);
    // The last member of Logged is false for the call with only a name and true for the calls that
    // pass parameters.
    EXPECT_EQ(analytics->events, (std::vector<Logged>{{"ad_fs_requested", {}, false},
                                                      {"ad_rw_clicked", {{"place", "shop"}}, true},
                                                      {"two", {{"first", "1"}, {"second", "2"}}, true}}));
    EXPECT_EQ(a.QueuedEvents(), 0u);
    EXPECT_EQ(secondAnalytics->designEvents.size(), 3u)
        << "a queued event is not sent as a design event again";

    a.LogEvent("ad_bn_shown");
    EXPECT_EQ(analytics->events.back(), (Logged{"ad_bn_shown", {}, false})) << "once ready, at once";
    EXPECT_EQ(a.QueuedEvents(), 0u);
}

TEST_F(AnalyticsTest, AFailingServiceIsLoggedPerEventAndTheOthersGoOn) {
    engine::Log::SetEcho(false);
    engine::LogCapture log;
    GameManager::SetFirebaseOk(false);
    Analytics& a = *Analytics::Instance();
    // The refused name sits between two good ones, so the drain has to carry on past a failure:
    // one, bad, three arrives as one, three.
    analytics->throwOn = "bad";
    a.LogEvent("one");
    a.LogEvent("bad", "place", "x");
    a.LogEvent("three");
    GameManager::SetFirebaseOk(true);
    Frames(1);
    EXPECT_EQ(AnalyticsNames(), (Strings{"one", "three"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[Firebase Analytics] analytics service refused 'bad'"), 1);
    a.LogEvent("bad");
    // One error from the drained event and one from this direct call, so both paths report a
    // refusal.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[Firebase Analytics]"), 2);
    EXPECT_EQ(secondAnalytics->designEvents, (Strings{"one", "bad", "three", "bad"}));
    Frames(1);
    EXPECT_EQ(AnalyticsNames(), (Strings{"one", "three"})) << "a failed event is dropped, not put back";
}

TEST_F(AnalyticsTest, EveryEventIsTracedWithItsParameters) {
    Analytics& a = *Analytics::Instance();
    a.LogEvent("ad_fs_shown");
    a.LogEvent("ad_rw_shown", "place", "a \"b\"");
    // Traced cuts one closing brace, that of the whole line, so the brace that ends params stays.
    // The quotes inside the value must be written escaped.
    EXPECT_EQ(Traced("analytics"),
              (Strings{"\"name\":\"ad_fs_shown\",\"params\":{}",
                       "\"name\":\"ad_rw_shown\",\"params\":{\"place\":\"a \\\"b\\\"\"}"}));
}

}  // namespace
