// The shipped boot scene, read from the assets folder, runs the game's start end to end: the boot component
// asks for the gameplay scene, the manager loads it additively and registers its root under "scenes", and
// the gameplay root takes down the loading overlay and the splash.
#include <gtest/gtest.h>

#include "engine/io/SceneFile.h"
#include "game/gameplay/Gameplay.h"
#include "game/scenes/SceneManager.h"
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
    EXPECT_EQ(root, Gameplay::Instance);
    EXPECT_EQ(root->transform().Parent(), sm->SceneNode());
    EXPECT_EQ(world->FindScene("Gameplay"), nullptr) << "the emptied engine scene is unloaded";
    EXPECT_LE(sm->QueuedRequests(), 2u) << "the repeated requests do not pile up";
    EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty()) << log.Lines(engine::LogLevel::Error).front();
}
