// Fixture for game tests: a World with code-built scenes, fresh singleton state, and the outside services
// replaced by test doubles.
#pragma once

#include "engine/sdk/Sdk.h"
#include "game/GameComponents.h"
#include "game/frame/Singleton.h"
#include "support/CodeScenes.h"
#include "support/TestWorld.h"

namespace testing_support {

class GameWorldTest : public WorldTest {
protected:
    void SetUp() override {
        Pelorin::RegisterGameComponents();
        Pelorin::detail::ResetSingletonsForTests();
        auto app = std::make_unique<engine::sdk::FakeAppServices>();
        appServices = app.get();
        engine::sdk::Sdk::SetApp(std::move(app));
        auto fakeSocial = std::make_unique<engine::sdk::FakeSocial>();
        social = fakeSocial.get();
        engine::sdk::Sdk::SetSocial(std::move(fakeSocial));
        auto fakeAnalytics = std::make_unique<engine::sdk::FakePrimaryAnalytics>();
        analytics = fakeAnalytics.get();
        engine::sdk::Sdk::SetAnalytics(std::move(fakeAnalytics));
        WorldTest::SetUp();
        scenes = &InstallCodeScenes(*world);
    }
    void TearDown() override {
        WorldTest::TearDown();
        Pelorin::detail::ResetSingletonsForTests();
        engine::sdk::Sdk::Reset();
    }

    CodeScenes* scenes = nullptr;
    engine::sdk::FakeAppServices* appServices = nullptr;
    engine::sdk::FakeSocial* social = nullptr;
    engine::sdk::FakePrimaryAnalytics* analytics = nullptr;
};

}  // namespace testing_support
