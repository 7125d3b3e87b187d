/*
 * Checks three things: how a single remote value converts to text, double, long and bool, how the
 * file-backed service swaps defaults for published values, and how the fake holds callbacks until
 * a test releases them. The file-backed tests write remote-config.json into the test's data
 * folder, register defaults, then fetch and wait for the worker before reading. Defaults come
 * first because registering them is also when the service reads the failure and latency settings.
 * Those settings and the log echo are shared by the whole process, so the tests that change them
 * put them back.
 */
#include "engine/sdk/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::sdk;

namespace {

// Every reading of one value: what it gives and whether it fell back to the default with a warning.
TEST(RemoteValue, ReadingsOfPublishedValuesFallBackToTheDefaultWhenTheyDoNotFit) {
    // Picks which accessor a row calls. The same published value can fit one reading and not
    // another, so the kind is part of the case.
    enum Kind { AsString, AsDouble, AsLong, AsBool };
    const struct {
        std::optional<RemotePublished> published;
        // With neither a published value nor a default, a reading gives the type's empty value:
        // the last two rows expect an empty text and 0, without a warning.
        std::optional<RemoteDefault> fallback;
        Kind kind;
        std::string expected;  // the reading, as text
        // True only where a published value is present but does not fit. A missing value falls
        // back silently.
        bool warns;
    } cases[] = {
        {RemotePublished{std::int64_t{12}}, RemoteDefault{std::int32_t{10}}, AsLong, "12", false},
        {RemotePublished{60.5}, RemoteDefault{45.0f}, AsDouble, "60.5", false},
        {RemotePublished{std::int64_t{60}}, RemoteDefault{45.0f}, AsDouble, "60", false},
        {RemotePublished{std::string("60.5")}, RemoteDefault{45.0f}, AsDouble, "60.5", false},
        {RemotePublished{std::string("soon")}, RemoteDefault{45.0f}, AsDouble, "45", true},
        {RemotePublished{std::string("nan")}, RemoteDefault{45.0f}, AsDouble, "45", true},
        {RemotePublished{true}, RemoteDefault{45.0f}, AsDouble, "45", true},
        {RemotePublished{12.0}, RemoteDefault{std::int32_t{10}}, AsLong, "12", false},
        {RemotePublished{12.5}, RemoteDefault{std::int32_t{10}}, AsLong, "10", true},
        {RemotePublished{std::string("12")}, RemoteDefault{std::int32_t{10}}, AsLong, "12", false},
        {RemotePublished{std::int64_t{8589934593}}, RemoteDefault{std::int32_t{10}}, AsLong, "8589934593",
         false},
        {RemotePublished{false}, RemoteDefault{true}, AsBool, "0", false},
        {RemotePublished{std::string("TRUE")}, RemoteDefault{false}, AsBool, "1", false},
        {RemotePublished{std::int64_t{0}}, RemoteDefault{true}, AsBool, "0", false},
        {RemotePublished{std::int64_t{2}}, RemoteDefault{true}, AsBool, "1", true},
        {RemotePublished{std::string("abc")}, RemoteDefault{std::string("83bc0e7a5")}, AsString, "abc",
         false},
        {RemotePublished{std::int64_t{7}}, RemoteDefault{std::string("k")}, AsString, "7", false},
        {std::nullopt, RemoteDefault{45.0f}, AsDouble, "45", false},
        {std::nullopt, RemoteDefault{std::string("83bc0e7a5")}, AsString, "83bc0e7a5", false},
        {std::nullopt, RemoteDefault{true}, AsBool, "1", false},
        {std::nullopt, std::nullopt, AsString, "", false},
        {std::nullopt, std::nullopt, AsLong, "0", false},
    };
    // Counts rows only so that a failed check can say which case it was.
    int row = 0;
    for (const auto& c : cases) {
        // Some rows warn on purpose, so the echo is off. The capture is made anew for each row,
        // which lets the check below expect a count of exactly 0 or 1.
        Log::SetEcho(false);
        LogCapture log;
        const RemoteValue value("key", c.published, c.fallback, "remote-config.json");
        std::string got;
        switch (c.kind) {
            case AsString:
                got = value.AsString();
                break;
            // A stream prints 60.0 as "60" and 60.5 as "60.5", matching the table. std::to_string
            // would give "60.000000".
            case AsDouble: {
                std::ostringstream out;
                out << value.AsDouble();
                got = out.str();
                break;
            }
            // The row with 8589934593 is 2^33 + 1, so a reading cut to 32 bits would show up here
            // as "1".
            case AsLong:
                got = std::to_string(value.AsLong());
                break;
            case AsBool:
                got = value.AsBool() ? "1" : "0";
                break;
        }
        EXPECT_EQ(got, c.expected) << "row " << row;
        // The text searched for starts with the file name given to the constructor, then the key,
        // so this also fixes the form of the message.
        EXPECT_EQ(log.Count(LogLevel::Warning, "remote-config.json: \"key\": expected"), c.warns ? 1 : 0)
            << "row " << row;
        // The source tells which value was present, not which one was used: a published "soon"
        // reads as the default 45 but still reports Remote.
        EXPECT_EQ(value.GetSource(), c.published  ? RemoteValue::Source::Remote
                                     : c.fallback ? RemoteValue::Source::Default
                                                  : RemoteValue::Source::Static)
            << "row " << row;
        ++row;
    }
    Log::SetEcho(true);
}

class LocalRemoteConfigTest : public testing_support::WorldTest {
protected:
    // A failure or latency setting left behind would change how the next test's service behaves.
    void TearDown() override {
        Settings::Clear();
        WorldTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // fetch can read it. Opening it truncates, so a second call replaces the file.
    void Publish(const std::string& text) { std::ofstream(dataDir / "remote-config.json") << text; }

    // The outcome starts as Cancelled, so on its own it can't tell a cancelled fetch from a
    // callback that did not run. The done flag separates the two.
    struct Fetch {
        TaskOutcome outcome = TaskOutcome::Cancelled;
        bool activated = false;
        bool done = false;
    };
    // The callback writes to a local through a reference, so WaitIdle has to come before the
    // return.
    Fetch FetchNow(LocalRemoteConfig& service) {
        Fetch f;
        service.FetchAndActivateAsync([&f](TaskOutcome o, bool a) { f = {o, a, true}; });
        service.WaitIdle();
        return f;
    }
    // One float and one 32-bit integer, so both number types are covered as defaults.
    static std::vector<RemoteDefaultEntry> Defaults() {
        return {{"interstitial_capping_time", 45.0f}, {"games_for_interstitial", std::int32_t{10}}};
    }
};

TEST_F(LocalRemoteConfigTest, DefaultsUntilTheFetchThenThePublishedFileOnAWorkerThread) {
    // The file exists before the service does, yet the first readings below must still give 45:
    // only a fetch brings published values in.
    Publish(R"({"interstitial_capping_time": 60.5, "games_for_interstitial": 12, "extra": "x"})");
    LocalRemoteConfig service;
    // Atomic because the callback sets it from another thread while this one owns it.
    std::atomic<bool> offMainThread{false};
    const auto main = std::this_thread::get_id();
    service.SetDefaultsAsync(Defaults(),
                             [&](TaskOutcome) { offMainThread = std::this_thread::get_id() != main; });
    service.WaitIdle();
    EXPECT_TRUE(offMainThread);
    EXPECT_DOUBLE_EQ(service.GetValue("interstitial_capping_time").AsDouble(), 45.0);
    EXPECT_EQ(service.GetValue("games_for_interstitial").GetSource(), RemoteValue::Source::Default);

    const Fetch f = FetchNow(service);
    ASSERT_TRUE(f.done);
    EXPECT_EQ(f.outcome, TaskOutcome::Succeeded);
    EXPECT_TRUE(f.activated);
    EXPECT_DOUBLE_EQ(service.GetValue("interstitial_capping_time").AsDouble(), 60.5);
    EXPECT_EQ(service.GetValue("games_for_interstitial").AsLong(), 12);
    // This key has no registered default, so published keys are not limited to the registered
    // ones.
    EXPECT_EQ(service.GetValue("extra").AsString(), "x");
    EXPECT_EQ(FetchNow(service).activated, false) << "the same values again activate nothing new";
}

TEST_F(LocalRemoteConfigTest, NoFileFailAndBadFilesKeepWhatWasActive) {
    LocalRemoteConfig service;
    service.SetDefaultsAsync(Defaults(), nullptr);
    Fetch f = FetchNow(service);
    EXPECT_EQ(f.outcome, TaskOutcome::Succeeded) << "no file: nothing is published";
    EXPECT_FALSE(f.activated);
    EXPECT_DOUBLE_EQ(service.GetValue("interstitial_capping_time").AsDouble(), 45.0);

    // The same service now finds a file, so the earlier fetch without one has not spoiled later
    // fetches.
    Publish(R"({"interstitial_capping_time": 20})");
    ASSERT_EQ(FetchNow(service).outcome, TaskOutcome::Succeeded);
    ASSERT_DOUBLE_EQ(service.GetValue("interstitial_capping_time").AsDouble(), 20.0);

    const struct {
        const char* file;  // nullptr: the fetch is told to fail
        const char* warning;
    } failures[] = {{nullptr, nullptr},
                    {"{\"interstitial_capping_time\": ", "not valid JSON"},
                    {"[20]", "expected a JSON object"}};
    for (const auto& c : failures) {
        Log::SetEcho(false);
        LogCapture log;
        Publish(R"({"interstitial_capping_time": 20})");
        // A new service per row first activates 20 from a good file. The later reading of 20
        // therefore proves that the failed fetch kept the active value, since the default is 45.
        LocalRemoteConfig again;
        again.SetDefaultsAsync(Defaults(), nullptr);
        ASSERT_EQ(FetchNow(again).outcome, TaskOutcome::Succeeded);
        if (c.file)
            Publish(c.file);
        else
            Settings::Set("remoteconfig.fail", "1");
        // The settings are read when defaults are registered.
        again.SetDefaultsAsync({}, nullptr);
        f = FetchNow(again);
        EXPECT_EQ(f.outcome, TaskOutcome::Failed) << (c.file ? c.file : "remoteconfig.fail");
        EXPECT_DOUBLE_EQ(again.GetValue("interstitial_capping_time").AsDouble(), 20.0)
            << "the active values stay";
        if (c.warning) {
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.file;
            // The capture also covers the good fetch at the start of the row, so a count of 1
            // means that fetch logged no warning about the file.
            EXPECT_EQ(log.Count(LogLevel::Warning, "remote-config.json"), 1) << "the message names the file";
        }
        // Without this the failure setting from the first row would make the next row's good fetch
        // fail.
        Settings::Clear();
    }
    Log::SetEcho(true);
}

TEST_F(LocalRemoteConfigTest, ABackendThatGoesAwayDuringTheLatencyCancelsItsFetch) {
    // Set before the defaults are registered, because that is when it is read. An hour is far
    // longer than the test may take, so only a cancelled wait can end it.
    Settings::Set("remoteconfig.latency", "3600");
    // Declared outside the block so that it outlives the service, whose destructor may still be
    // waiting for the callback that writes here.
    Fetch f;
    {
        LocalRemoteConfig service;
        service.SetDefaultsAsync(Defaults(), nullptr);
        service.FetchAndActivateAsync([&f](TaskOutcome o, bool a) { f = {o, a, true}; });
    }
    ASSERT_TRUE(f.done) << "the destructor waited for the worker, which stopped waiting";
    EXPECT_EQ(f.outcome, TaskOutcome::Cancelled);
}

TEST(FakeRemoteConfig, ContinuationsWaitForTheTestAndPublishedValuesActivateOnSuccessOnly) {
    FakeRemoteConfig fake;
    fake.Publish("k", std::int64_t{5});
    int fetched = 0;
    // The fetch is started from inside the defaults callback, so no fetch can be pending until the
    // defaults are completed.
    fake.SetDefaultsAsync({{"k", std::int32_t{1}}}, [&](TaskOutcome) {
        fake.FetchAndActivateAsync([&](TaskOutcome, bool) { ++fetched; });
    });
    EXPECT_TRUE(fake.DefaultsPending());
    fake.CompleteDefaultsOnWorker();
    EXPECT_TRUE(fake.FetchPending());
    EXPECT_EQ(fake.GetValue("k").AsLong(), 1);
    // A failed fetch still runs its callback but leaves the default 1 in place, although 5 was
    // published beforehand.
    fake.CompleteFetch(TaskOutcome::Failed);
    EXPECT_EQ(fake.GetValue("k").AsLong(), 1);
    // The failed completion used up the first request, so a new one is needed before the fake can
    // complete again.
    fake.FetchAndActivateAsync([&](TaskOutcome, bool) { ++fetched; });
    fake.CompleteFetch();
    EXPECT_EQ(fake.GetValue("k").AsLong(), 5);
    // One callback from the failed fetch and one from the successful one.
    EXPECT_EQ(fetched, 2);
}

}  // namespace
