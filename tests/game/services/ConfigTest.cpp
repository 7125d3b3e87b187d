/*
 * Drives Config through its two asynchronous steps, registering the defaults and then
 * fetch-and-activate, mostly by completing them by hand on a fake service. A finished step changes
 * the state at once, but the values are copied only in a later frame on the main thread. That copy
 * also announces ConfigsLoaded on the event bus, and the first one starts the ads. Two steps that
 * finish before the same frame share one copy, so the tests decide the number of copies by where
 * they run frames.
 */
#include "game/services/Config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/sdk/RemoteConfig.h"
#include "game/frame/EventManager.h"
#include "game/services/ServicesFixture.h"

using namespace Pelorin;
using engine::sdk::RemotePublished;
using engine::sdk::TaskOutcome;

namespace {

// Counts delivered announcements. It is a global because the handler is a plain function, so it
// outlives a test and has to be set to zero before each count.
int g_configsLoaded = 0;
void OnConfigsLoaded(const std::any&) {
    ++g_configsLoaded;
}

class ConfigTest : public testing_support::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        g_configsLoaded = 0;
        EventManager::Instance()->Subscribe(EventType::ConfigsLoaded,
                                            EventManager::Handler::Of(&OnConfigsLoaded));
    }
    Config& TheConfig() { return *Config::Instance(); }
    // Frames until the bus has delivered what was announced.
    void Deliver() {
        // The bus delivers from a queue as frames run. The limit of 10 frames turns an event that
        // stays queued into a wrong count instead of an endless loop.
        for (int i = 0; i < 10 && EventManager::Instance()->QueuedEvents() > 0; ++i)
            Frames(1);
    }
    // Init itself traces a line with the state Initializing. Without it, one line per copy is
    // left, holding the state at the time of that copy. Traced keeps the text it has taken, so a
    // repeated call still sees the earlier lines.
    std::vector<std::string> Copies() {
        std::vector<std::string> out;
        for (const std::string& s : Traced("config"))
            if (s != "\"state\":\"Initializing\"") out.push_back(s);
        return out;
    }
};

TEST_F(ConfigTest, InitRegistersTheDefaultsInKeyOrderOnceAndLaterCallsChangeNothing) {
    Config& config = TheConfig();
    EXPECT_EQ(config.GetState(), Config::State::None);
    config.Init();
    EXPECT_EQ(config.GetState(), Config::State::Initializing);
    const auto defaults = remoteConfig->RegisteredDefaults();
    // Stops the test before the loop below indexes past a shorter list.
    ASSERT_EQ(defaults.size(), 6u);
    const char* keys[] = {"ironsource_id",
                          "interstitial_capping_time",
                          "interstitial_reward_capping_time",
                          "first_interstitial_capping_time",
                          "games_for_interstitial",
                          "cheat_enabled"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(defaults[i].key, keys[i]);
    // std::get throws when the variant holds another type, so these lines check the type each
    // default is registered with as well as its value.
    EXPECT_EQ(std::get<std::string>(defaults[0].value), "83bc0e7a5");
    EXPECT_EQ(std::get<float>(defaults[1].value), 45.0f);
    EXPECT_EQ(std::get<float>(defaults[2].value), 45.0f);
    EXPECT_EQ(std::get<float>(defaults[3].value), 30.0f);
    EXPECT_EQ(std::get<std::int32_t>(defaults[4].value), 10);
    EXPECT_TRUE(std::get<bool>(defaults[5].value));

    // In every later state a second Init registers nothing and fetches nothing.
    config.Init();
    remoteConfig->CompleteDefaults();
    config.Init();
    Frames(1);
    remoteConfig->CompleteFetch();
    Frames(1);
    config.Init();
    EXPECT_EQ(config.GetState(), Config::State::Fetched);
    EXPECT_EQ(remoteConfig->DefaultsCalls(), 1);
    EXPECT_EQ(remoteConfig->FetchCalls(), 1);
    EXPECT_FALSE(config.Initialized()) << "declared; nothing sets it";
}

TEST_F(ConfigTest, TwoCopiesTheDefaultsAfterRegistrationThenThePublishedValuesAndTheAdsStartAtTheFirst) {
    // Published before Init on purpose: the first copy must still read the default 10, because
    // published values count only after the fetch has activated them.
    remoteConfig->Publish("games_for_interstitial", std::int64_t{12});
    remoteConfig->Publish("interstitial_capping_time", 60.5);
    remoteConfig->Publish("ironsource_id", std::string("remote-key"));
    remoteConfig->Publish("cheat_enabled", false);
    Config& config = TheConfig();
    config.Init();
    Frames(3);
    EXPECT_EQ(TheAds().GetState(), Ads::State::NotInitialized) << "not before the first copy";

    // The state moves on in the worker's continuation, without a frame. The values and the ads
    // wait for the frame below.
    remoteConfig->CompleteDefaultsOnWorker();
    EXPECT_EQ(config.GetState(), Config::State::Initialized);
    EXPECT_TRUE(remoteConfig->FetchPending()) << "registration went on to fetch-and-activate";
    Frames(1);
    EXPECT_EQ(config.GamesForInterstitial(), 10);
    EXPECT_EQ(config.IronSourceId(), "83bc0e7a5");
    EXPECT_EQ(TheAds().GetState(), Ads::State::Initialized);
    EXPECT_EQ(ads->appKey, "83bc0e7a5");
    Deliver();
    EXPECT_EQ(g_configsLoaded, 1);
    Frames(5);
    EXPECT_EQ(g_configsLoaded, 1) << "one copy per finished step";

    remoteConfig->CompleteFetchOnWorker();
    Frames(1);
    EXPECT_EQ(config.GamesForInterstitial(), 12);
    EXPECT_EQ(config.InterstitialCappingTime(), 60.5f);
    // Neither this key nor the next was published, so both keep their defaults after the fetch.
    EXPECT_EQ(config.FirstInterstitialCappingTime(), 30.0f);
    EXPECT_EQ(config.InterstitialRewardedVideoCappingTime(), 45.0f);
    EXPECT_EQ(config.IronSourceId(), "remote-key");
    EXPECT_FALSE(config.CheatEnabled());
    EXPECT_TRUE(config.BannerEnabled());
    Deliver();
    EXPECT_EQ(g_configsLoaded, 2);
    EXPECT_EQ(ads->initCalls, 1) << "the ad controller keeps the key it started with";
    EXPECT_EQ(Copies(), (std::vector<std::string>{"\"state\":\"Initialized\"", "\"state\":\"Fetched\""}));
}

TEST_F(ConfigTest, AFetchThatEndsBeforeTheFirstCopyGivesOneAndAFailedOneStillCopies) {
    // The copies follow from where a frame runs. In the first case both steps end before one
    // frame, giving one copy with the fetched 12. In the second a frame between the steps makes
    // the first copy, and the failed fetch makes another that still reads 10.
    const struct {
        bool fetchBeforeFirstCopy;
        TaskOutcome fetch;
        int copies;
        int games;
    } cases[] = {{true, TaskOutcome::Succeeded, 1, 12},
                 {false, TaskOutcome::Failed, 2, 10},
                 {false, TaskOutcome::Cancelled, 2, 10},
                 {true, TaskOutcome::Failed, 1, 10}};
    for (const auto& c : cases) {
        // Init works once per Config, so each case needs new singletons. The fakes, the scenes and
        // the subscription belong to the old set and are put in place again before Init.
        MakeWorld();
        Pelorin::detail::ResetSingletonsForTests();
        InstallServiceFakes();
        scenes = &testing_support::InstallCodeScenes(*world);
        g_configsLoaded = 0;
        EventManager::Instance()->Subscribe(EventType::ConfigsLoaded,
                                            EventManager::Handler::Of(&OnConfigsLoaded));
        remoteConfig->Publish("games_for_interstitial", std::int64_t{12});
        TheConfig().Init();
        remoteConfig->CompleteDefaults(TaskOutcome::Failed);  // counts as finished, too
        if (!c.fetchBeforeFirstCopy) Frames(1);
        remoteConfig->CompleteFetch(c.fetch);
        Frames(1);
        Deliver();
        EXPECT_EQ(g_configsLoaded, c.copies) << static_cast<int>(c.fetch);
        EXPECT_EQ(TheConfig().GamesForInterstitial(), c.games);
        EXPECT_EQ(TheConfig().GetState(), Config::State::Fetched);
    }
}

TEST_F(ConfigTest, ARegistrationThatNeverEndsLeavesTheAdsUnstarted) {
    TheConfig().Init();
    Frames(100);
    EXPECT_EQ(TheConfig().GetState(), Config::State::Initializing);
    EXPECT_EQ(TheAds().GetState(), Ads::State::NotInitialized);
    // The fetch is chained to the end of the registration, so it is not even requested here, and
    // no copy comes that could start the ads.
    EXPECT_EQ(remoteConfig->FetchCalls(), 0);
}

TEST_F(ConfigTest, PublishedValuesBeyondTheirTypesAreNarrowedAsTheServiceReadsThem) {
    engine::Log::SetEcho(false);
    engine::LogCapture log;
    StartServices({{"interstitial_capping_time", 1e300},
                   {"first_interstitial_capping_time", std::string("soon")},
                   {"games_for_interstitial", std::int64_t{8589934593}},
                   {"interstitial_reward_capping_time", std::int64_t{-5}},
                   {"banner_enabled", false}});
    const Config& config = TheConfig();
    EXPECT_EQ(config.InterstitialCappingTime(), 45.0f) << "out of a float's range: the value stays";
    // StartServices finishes both steps before its single frame, so the values are copied once and
    // the warning appears once. 1e300 is far above the largest float, about 3.4e38.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"interstitial_capping_time\""), 1);
    EXPECT_EQ(config.FirstInterstitialCappingTime(), 30.0f) << "not a number: the default";
    // 8589934593 is 2 * 4294967296 + 1, so its low 32 bits hold 1.
    EXPECT_EQ(config.GamesForInterstitial(), 1) << "a 64-bit reading truncated to 32 bits";
    // An integer is accepted for a float setting, and a negative one is not raised to zero.
    EXPECT_EQ(config.InterstitialRewardedVideoCappingTime(), -5.0f);
    EXPECT_TRUE(config.BannerEnabled()) << "no remote key feeds it";
}

TEST_F(ConfigTest, TheLocalServiceReadsRemoteConfigJsonAndASecondInitFetchesNothingNew) {
    auto local = std::make_unique<engine::sdk::LocalRemoteConfig>();
    // The Sdk takes ownership in the next line; this pointer is kept to wait for the worker and is
    // valid as long as the Sdk holds the service.
    engine::sdk::LocalRemoteConfig* service = local.get();
    engine::sdk::Sdk::SetRemoteConfig(std::move(local));
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // Init starts the fetch that reads it.
    std::ofstream(dataDir / "remote-config.json")
        << R"({"interstitial_capping_time": 60.5, "games_for_interstitial": 12, "ironsource_id": "abc"})";
    TheConfig().Init();
    service->WaitIdle();  // both steps finish before the next frame: one copy, of the published values
    Frames(1);
    EXPECT_EQ(TheConfig().InterstitialCappingTime(), 60.5f);
    EXPECT_EQ(TheConfig().GamesForInterstitial(), 12);
    EXPECT_EQ(TheConfig().IronSourceId(), "abc");
    EXPECT_EQ(Copies(), std::vector<std::string>{"\"state\":\"Fetched\""});

    // If the second Init fetched again, the 12 would turn into this 3.
    std::ofstream(dataDir / "remote-config.json") << R"({"games_for_interstitial": 3})";
    TheConfig().Init();
    service->WaitIdle();
    Frames(3);
    EXPECT_EQ(TheConfig().GamesForInterstitial(), 12) << "the run fetches once";
    EXPECT_EQ(Copies().size(), 1u);
}

// The continuations run on a worker thread while the main thread runs frames. Whatever the interleaving,
// the last copy is made after the fetch and holds its values, and no copy is lost or made twice per step.
TEST_F(ConfigTest, TheHandOverBetweenTheWorkerAndTheMainThreadNeverLosesTheCopyAfterTheFetch) {
    remoteConfig->Publish("games_for_interstitial", std::int64_t{12});
    constexpr int Rounds = 300;
    for (int round = 0; round < Rounds; ++round) {
        // A new component each round starts from the state None, which Init needs to register and
        // fetch.
        engine::GameObject& go = engine::GameObject::Create("Config " + std::to_string(round));
        Config& config = go.AddComponent<Config>();
        engine::sdk::FakeRemoteConfig* fake = remoteConfig;
        // Cleared before Init, so Copies sees this round's lines only.
        ClearTrace();
        config.Init();
        std::atomic<bool> done{false};
        std::thread worker([&] {
            fake->CompleteDefaults();
            // Odd rounds give up the processor between the steps, which makes a frame between them
            // more likely; even rounds finish both back to back.
            if (round % 2) std::this_thread::yield();
            fake->CompleteFetch();
            done = true;
        });
        while (!done)
            Frames(1);
        // Joined before the assertions: a failing ASSERT returns from the test, and destroying a
        // thread that is still joinable ends the program.
        worker.join();
        // The fetch may have ended after the loop's last frame, so its copy can still be due.
        Frames(2);
        const auto copies = Copies();
        // One copy when both steps ended before the same frame, two when a frame fell between
        // them.
        ASSERT_GE(copies.size(), 1u) << "round " << round;
        ASSERT_LE(copies.size(), 2u) << "round " << round;
        ASSERT_EQ(copies.back(), "\"state\":\"Fetched\"") << "round " << round;
        ASSERT_EQ(config.GamesForInterstitial(), 12) << "round " << round;
        engine::Destroy(go);
        Frames(1);
        // The next round registers and fetches anew.
        remoteConfig->Publish("games_for_interstitial", std::int64_t{12});
    }
}

}  // namespace
