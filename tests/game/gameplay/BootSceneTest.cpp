// The shipped boot scene, read from the assets folder, runs the game's start end to end: the boot component
// asks for the gameplay scene, the manager loads it additively and registers its root under "scenes", and
// the gameplay root takes down the loading overlay and the splash.
#include <gtest/gtest.h>

#include "engine/io/SceneFile.h"
#include "game/gameplay/Gameplay.h"
#include "game/scenes/SamplePopup.h"
#include "game/scenes/SampleScene.h"
#include "game/scenes/SceneManager.h"

#include <filesystem>
#include "support/GameWorld.h"

using namespace Pelorin;

namespace {

class BootScene : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        world->SetSceneSource(std::make_unique<engine::SceneFile>());
    }
};

}  // namespace

TEST_F(BootScene, LoadsGameplayThroughTheManagerWithoutErrors) {
    engine::LogCapture log;
    ASSERT_NE(world->LoadScene("GameManager"), nullptr);
    SceneManager* sm = SceneManager::Instance();
    ASSERT_NE(sm, nullptr);
    ASSERT_NE(sm->popupShield.Get(), nullptr) << "the overlays are referenced as the scene lays them out";
    ASSERT_NE(sm->loadingShield.Get(), nullptr);

    Frames(120);
    SceneBase* root = sm->GetLoadedScene(SceneID::Gameplay);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, Gameplay::Instance());
    EXPECT_EQ(root->transform().Parent(), sm->SceneNode());
    EXPECT_EQ(world->FindScene("Gameplay"), nullptr) << "the emptied engine scene is unloaded";
    EXPECT_LE(sm->QueuedRequests(), 2u) << "the repeated requests do not pile up";
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
}

TEST_F(BootScene, EveryShippedSceneFileBuilds) {
    const std::filesystem::path folder = std::filesystem::path(JOBRUNNER_TEST_ASSETS_DIR) / "scenes";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (!name.ends_with(".scene.json")) continue;
        name.resize(name.size() - std::string_view(".scene.json").size());
        engine::Scene& into = world->CreateScene("probe-" + name);
        const engine::Status built = engine::SceneFile(JOBRUNNER_TEST_ASSETS_DIR).Build(name, into);
        EXPECT_TRUE(built) << built.Error();
        ++files;
    }
    EXPECT_GE(files, 5);
}

TEST_F(BootScene, TheSampleSceneStacksAFlyingAndAPoppingPopupByItsButtons) {
    engine::LogCapture log;
    ASSERT_NE(world->LoadScene("GameManager"), nullptr);
    SceneManager* sm = SceneManager::Instance();
    // The boot component asks for the gameplay scene every frame, and each frame in which the manager is busy
    // leaves one more of those requests waiting; later requests wait behind them.
    auto until = [&](auto done) {
        for (int i = 0; i < 1000 && !done(); ++i)
            Frames(1);
        return done();
    };
    sm->OpenScene(SceneID::Sample);
    ASSERT_TRUE(until([&] { return sm->GetLoadedScene(SceneID::Sample) != nullptr; }));
    auto* sample = dynamic_cast<SampleScene*>(sm->GetLoadedScene(SceneID::Sample));
    ASSERT_NE(sample, nullptr);

    sample->flyingPopupButton->Press();
    ASSERT_TRUE(until([&] { return sm->VisiblePopups().size() == 1 && !sm->Busy(); }));
    auto* flying = dynamic_cast<SamplePopup*>(sm->GetLoadedScene(SceneID::SamplePopupFlying));
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->transform().Find("Panel")->LocalPosition(), engine::Vector3(0, 0, 0)) << "it flew in";

    flying->openButton->Press();
    ASSERT_TRUE(until([&] { return sm->VisiblePopups().size() == 2 && !sm->Busy(); }));
    EXPECT_EQ(sm->GetLoadedScene(SceneID::SamplePopupPopping)->transform().Find("Panel")->LocalScale(),
              engine::Vector3(1.0f));
    EXPECT_TRUE(sm->popupShield->gameObject().ActiveSelf());

    sm->ClosePopups();
    ASSERT_TRUE(
        until([&] { return sm->VisiblePopups().empty() && !sm->popupShield->gameObject().ActiveSelf(); }));
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
}
