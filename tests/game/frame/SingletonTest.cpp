/*
 * Checks the lifetime of services reached through Instance. The first call on the main thread
 * adopts a component already in a scene or else makes one on an object of its own, and later calls
 * return the same one. When a component of the type is destroyed and the base OnDestroy runs, or
 * when the world quits, the type is shut down and Instance returns null with a warning. A worker
 * thread can read a service that exists but cannot bring one into being.
 */
#include <gtest/gtest.h>

#include <thread>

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
// A service whose OnDestroy forgets the base version: it never shuts its type down.
class ForgetfulService : public Singleton<ForgetfulService> {
public:
    void OnDestroy() override {}
};
}  // namespace Pelorin

using namespace Pelorin;
using engine::LogCapture;
using engine::LogLevel;

namespace {
class SingletonTest : public testing_support::GameWorldTest {};
// The full text includes the type's name, so counting it leaves out warnings about other services.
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
    // Unloading an ordinary scene must not touch the service, whose object lives in the persistent
    // one.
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
    // Still one object: no "(Singleton)" object was made beside the placed one.
    EXPECT_EQ(world->ObjectCount(), 1u);
}

TEST_F(SingletonTest, DestroyingAnyComponentOfTheTypeShutsOnlyThatTypeDown) {
    AlphaService* a = AlphaService::Instance();
    BetaService* b = BetaService::Instance();
    // A second AlphaService that Instance() never handed out.
    engine::GameObject& other = engine::GameObject::Create("second");
    other.AddComponent<AlphaService>();
    // The second component does not displace the one handed out. Destroying it still shuts the
    // type down, although a itself was not destroyed.
    EXPECT_EQ(AlphaService::Instance(), a);
    engine::Destroy(other);
    Frames(1);

    LogCapture log;
    EXPECT_EQ(AlphaService::Instance(), nullptr);
    EXPECT_EQ(AlphaService::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, kAlphaWarning), 2) << "one warning per call";
    EXPECT_EQ(BetaService::Instance(), b);
    // Both warnings are accounted for by AlphaService, so the BetaService lookup logged none.
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);

    // A new component of the type does not bring it back.
    engine::GameObject::Create("third").AddComponent<AlphaService>();
    EXPECT_EQ(AlphaService::Instance(), nullptr);
}

TEST_F(SingletonTest, QuittingShutsEveryServiceDown) {
    AlphaService::Instance();
    BetaService::Instance();
    world->Quit();
    // Opened after Quit, so it counts only the two lookups below, one warning each.
    LogCapture log;
    EXPECT_EQ(AlphaService::Instance(), nullptr);
    EXPECT_EQ(BetaService::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "already destroyed"), 2);
}

// The continuations of outside services run on worker threads; a lookup there reads no state of the World.
TEST_F(SingletonTest, AWorkerThreadReadsAMadeServiceAndGetsNoneBeforeItIsMade) {
    LogCapture log;
    // A non-null marker that is never dereferenced. Had it started as null, the check below could
    // not tell whether the thread had stored a result.
    AlphaService* seen = reinterpret_cast<AlphaService*>(1);
    std::thread([&] { seen = AlphaService::Instance(); }).join();
    EXPECT_EQ(seen, nullptr) << "only the main thread finds or makes a service";
    EXPECT_EQ(log.Count(LogLevel::Error, "asked for on a worker thread"), 1);
    EXPECT_EQ(engine::FindObjectOfType<AlphaService>(), nullptr) << "nothing was made off the main thread";

    AlphaService* made = AlphaService::Instance();
    ASSERT_NE(made, nullptr);
    // The service was made on the main thread beforehand, so the worker only reads it. The join
    // completes the thread's writes before seen is compared.
    std::thread([&] {
        for (int i = 0; i < 1000; ++i)
            seen = AlphaService::Instance();
    }).join();
    EXPECT_EQ(seen, made);
}

TEST_F(SingletonTest, AServiceGoneWithoutShuttingDownIsNotHandedOutAgain) {
    ForgetfulService* first = ForgetfulService::Instance();
    ASSERT_NE(first, nullptr);
    // The id is copied while the object exists. Comparing pointers would prove little, because a
    // new component could be placed at the freed address.
    const engine::ObjectId firstId = first->Id();
    engine::Destroy(first->gameObject());
    Frames(1);
    ForgetfulService* next = ForgetfulService::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->Id(), firstId) << "a new one is made instead of handing out the destroyed one";
    EXPECT_TRUE(engine::Object::IsAlive(next->Id()));
}
