#include <gtest/gtest.h>

#include "game/frame/EventManager.h"
#include "game/frame/Singleton.h"
#include "support/GameWorld.h"

namespace Pelorin {
// Two services of the test's own, so that their state shows that each type has its own.
class AlphaService : public Singleton<AlphaService> {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};
class BetaService : public Singleton<BetaService> {};
}  // namespace Pelorin

using namespace Pelorin;
using engine::LogCapture;
using engine::LogLevel;

namespace {
class SingletonTest : public testing_support::GameWorldTest {};
constexpr const char* kAlphaWarning =
    "[Singleton] Instance 'Pelorin.AlphaService' already destroyed. Returning null.";
}  // namespace

TEST_F(SingletonTest, FirstUseCreatesASurvivingObjectNamedAfterTheType) {
    AlphaService* a = AlphaService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->awakes, 1) << "the creation hook ran before Instance returned";
    EXPECT_EQ(a->gameObject().Name(), "Pelorin.AlphaService (Singleton)");
    EXPECT_TRUE(a->gameObject().GetScene().IsPersistent());
    EXPECT_EQ(AlphaService::Instance(), a);

    engine::Scene& level = world->CreateScene("level");
    world->UnloadSceneAsync(level);
    Frames(2);
    EXPECT_EQ(AlphaService::Instance(), a);
    EXPECT_EQ(world->ObjectCount(), 1u);
}

TEST_F(SingletonTest, AComponentInALoadedSceneIsAdoptedNotCreated) {
    engine::GameObject& go = engine::GameObject::Create("placed");
    AlphaService& placed = go.AddComponent<AlphaService>();
    EXPECT_EQ(AlphaService::Instance(), &placed);
    EXPECT_FALSE(placed.gameObject().GetScene().IsPersistent())
        << "an adopted service lives as long as its scene";
    EXPECT_EQ(world->ObjectCount(), 1u);
}

TEST_F(SingletonTest, DestroyingAnyComponentOfTheTypeShutsOnlyThatTypeDown) {
    AlphaService* a = AlphaService::Instance();
    BetaService* b = BetaService::Instance();
    // A second AlphaService that Instance() never handed out.
    engine::GameObject& other = engine::GameObject::Create("second");
    other.AddComponent<AlphaService>();
    EXPECT_EQ(AlphaService::Instance(), a);
    engine::Destroy(other);
    Frames(1);

    LogCapture log;
    EXPECT_EQ(AlphaService::Instance(), nullptr);
    EXPECT_EQ(AlphaService::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, kAlphaWarning), 2) << "one warning per call";
    EXPECT_EQ(BetaService::Instance(), b);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);

    // A new component of the type does not bring it back.
    engine::GameObject::Create("third").AddComponent<AlphaService>();
    EXPECT_EQ(AlphaService::Instance(), nullptr);
}

TEST_F(SingletonTest, QuittingShutsEveryServiceDown) {
    AlphaService::Instance();
    BetaService::Instance();
    world->Quit();
    LogCapture log;
    EXPECT_EQ(AlphaService::Instance(), nullptr);
    EXPECT_EQ(BetaService::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "already destroyed"), 2);
}
