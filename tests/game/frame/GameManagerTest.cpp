/*
 * Checks what the creation of the GameManager sets off and what it goes on doing each frame: it
 * starts the dependency check and the social SDK, raises a readiness flag when the check succeeds,
 * and keeps requesting the gameplay scene. The first two tests create it through Instance and look
 * at the fixture's services; the last one builds its own world with code-made scenes and a slower
 * load. The flag is static and outlives a world, so it is cleared before each test and each status
 * case.
 */
#include <gtest/gtest.h>

#include "game/frame/GameManager.h"
#include "game/scenes/SceneManager.h"
#include "support/GameWorld.h"

using namespace Pelorin;
using engine::sdk::DependencyStatus;

namespace {

class Boot : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        GameManager::SetFirebaseOk(false);
    }
};

class GameplayRoot : public Scene {
public:
    // Static because the scene builder makes the component, and the test holds no reference to it.
    static inline int created = 0;
    void Awake() override { ++created; }
};

}  // namespace

TEST_F(Boot, CreationSetsTheFrameRateStartsTheCheckAndTheSocialSdk) {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(appServices->Calls(), 1);
    EXPECT_TRUE(appServices->Pending());
    EXPECT_EQ(social->initializeCalls, 1);
    EXPECT_FALSE(GameManager::FirebaseOk());
}

TEST_F(Boot, OnlyTheAvailableStatusSetsTheReadinessFlagAfterCollectionIsEnabled) {
    const struct {
        DependencyStatus status;
        bool ready;
    } cases[] = {{DependencyStatus::Available, true},
                 {DependencyStatus::UnavailableMissing, false},
                 {DependencyStatus::UnavailableOther, false}};
    for (const auto& c : cases) {
        // Each status needs a check that is still pending, so each case starts with a new world
        // and a GameManager created afresh.
        MakeWorld();
        Pelorin::detail::ResetSingletonsForTests();
        GameManager::SetFirebaseOk(false);
        analytics->collectionEnabled = false;
        GameManager::Instance();
        appServices->CompleteOnWorker(c.status);
        // Read before any frame is stepped: the completion itself has to set the flag, not a later
        // Update.
        EXPECT_EQ(GameManager::FirebaseOk(), c.ready) << static_cast<int>(c.status);
        EXPECT_EQ(analytics->collectionEnabled.load(), c.ready);
        Frames(5);
        EXPECT_EQ(GameManager::FirebaseOk(), c.ready) << "no retry, no change later";
    }
}

TEST_F(Boot, EveryFrameQueuesOneAdditiveGameplayRequestAndTheBacklogStaysAtTheLoadFrames) {
    // The gameplay scene takes three frames to load.
    world.reset();
    auto settings = Settings();
    settings.sceneLoadFrames = 3;
    world = std::make_unique<engine::World>(settings);
    scenes = &testing_support::InstallCodeScenes(*world);
    engine::ComponentRegistry::Register<GameplayRoot>("Test.GameplayRoot");
    scenes->builders["Gameplay"] = [](engine::Scene& s) {
        engine::GameObject::Create("Root", &s).AddComponent<GameplayRoot>();
        engine::GameObject::Create("Other root", &s);
    };
    engine::Scene& boot = world->CreateScene("GameManager");
    engine::GameObject::Create("GameManager", &boot).AddComponent<GameManager>();
    SceneManager& sm = engine::GameObject::Create("SceneManager", &boot).AddComponent<SceneManager>();

    Frames(1);  // the first request starts the load
    EXPECT_TRUE(sm.Busy());
    EXPECT_EQ(sm.QueuedRequests(), 0u);
    Frames(2);  // still loading: one more request queued per frame
    EXPECT_EQ(sm.QueuedRequests(), 2u);
    Frames(1);  // loaded and animated in at once; one queued request taken and ended, one queued
    ASSERT_NE(sm.GetLoadedScene(SceneID::Gameplay), nullptr);
    // The builder named its object "Root", yet the loaded scene's object goes by the name of the
    // scene.
    EXPECT_EQ(sm.GetLoadedScene(SceneID::Gameplay)->gameObject().Name(), "Gameplay");
    EXPECT_EQ(sm.VisibleScenes().size(), 1u);
    // From here one request is added and one is taken per frame, 2 + 1 - 1 = 2, so the queue
    // neither grows nor drains.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(sm.QueuedRequests(), 2u) << "the backlog stays for the rest of the run";
    }
    EXPECT_EQ(scenes->builds["Gameplay"], 1) << "the repeats never load again";
    EXPECT_EQ(world->FindScene("Gameplay"), nullptr) << "the emptied engine scene was unloaded";
    EXPECT_EQ(GameplayRoot::created, 1);
}
