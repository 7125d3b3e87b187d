// Fixture for game tests: a World with code-built scenes, fresh singleton state, and the outside services
// replaced by test doubles.
#pragma once

#include "engine/sdk/FakeAdMediation.h"
#include "engine/sdk/Sdk.h"
#include "game/GameComponents.h"
#include "game/frame/Singleton.h"
#include "support/CodeScenes.h"
#include "support/TestWorld.h"

namespace testing_support {

// Hands each test a game world whose service doubles it can steer and inspect. SetUp registers the
// components, clears singletons, gives the doubles to Sdk and only then builds the world, whose
// scene source goes in last. The raw pointers are a test's way to the same objects that Sdk and
// the world were given. An override of SetUp or TearDown must call this class's version.
class GameWorldTest : public WorldTest {
protected:
    void SetUp() override {
        Pelorin::RegisterGameComponents();
        Pelorin::detail::ResetSingletonsForTests();
        auto app = std::make_unique<engine::sdk::FakeAppServices>();
        // The raw pointer is taken before the move, because the move leaves `app` null; the other
        // doubles follow the same order.
        appServices = app.get();
        engine::sdk::Sdk::SetApp(std::move(app));
        auto fakeSocial = std::make_unique<engine::sdk::FakeSocial>();
        social = fakeSocial.get();
        engine::sdk::Sdk::SetSocial(std::move(fakeSocial));
        auto fakeAnalytics = std::make_unique<engine::sdk::FakePrimaryAnalytics>();
        analytics = fakeAnalytics.get();
        engine::sdk::Sdk::SetAnalytics(std::move(fakeAnalytics));
        InstallServiceFakes();
        // Creates `world`, so it must precede the next line, which dereferences it; the doubles
        // are already set when the World constructor runs.
        WorldTest::SetUp();
        scenes = &InstallCodeScenes(*world);
    }
    void TearDown() override {
        // Destroys the world first, so component teardown still runs with the singletons and
        // service doubles in place.
        WorldTest::TearDown();
        Pelorin::detail::ResetSingletonsForTests();
        engine::sdk::Sdk::Reset();
    }

    // The remote configuration, ads, second analytics, attribution and reachability as test doubles.
    void InstallServiceFakes() {
        auto fakeRemote = std::make_unique<engine::sdk::FakeRemoteConfig>();
        remoteConfig = fakeRemote.get();
        engine::sdk::Sdk::SetRemoteConfig(std::move(fakeRemote));
        auto fakeAds = std::make_unique<engine::sdk::FakeAdMediation>();
        ads = fakeAds.get();
        engine::sdk::Sdk::SetAds(std::move(fakeAds));
        auto fakeSecond = std::make_unique<engine::sdk::FakeSecondAnalytics>();
        secondAnalytics = fakeSecond.get();
        engine::sdk::Sdk::SetSecondAnalytics(std::move(fakeSecond));
        auto fakeAttribution = std::make_unique<engine::sdk::FakeAttribution>();
        attribution = fakeAttribution.get();
        engine::sdk::Sdk::SetAttribution(std::move(fakeAttribution));
        auto fakeNetwork = std::make_unique<engine::sdk::FakeReachability>();
        network = fakeNetwork.get();
        engine::sdk::Sdk::SetNetwork(std::move(fakeNetwork));
    }

    // Owned by the world: after another MakeWorld call this pointer is stale, so call
    // InstallCodeScenes again and reassign it.
    CodeScenes* scenes = nullptr;
    // This and the pointers below own nothing; use them only between SetUp and TearDown.
    engine::sdk::FakeAppServices* appServices = nullptr;
    engine::sdk::FakeSocial* social = nullptr;
    engine::sdk::FakePrimaryAnalytics* analytics = nullptr;
    engine::sdk::FakeRemoteConfig* remoteConfig = nullptr;
    engine::sdk::FakeAdMediation* ads = nullptr;
    engine::sdk::FakeSecondAnalytics* secondAnalytics = nullptr;
    engine::sdk::FakeAttribution* attribution = nullptr;
    engine::sdk::FakeReachability* network = nullptr;
};

}  // namespace testing_support
