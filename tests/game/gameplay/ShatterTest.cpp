// Shatter and ObjectShatter: the broken variant swapped in, pieces pushed away from the actor by a random
// strength within the bounds, colliders off at 3 s and the whole object gone at 6 s.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/gameplay/ObjectShatter.h"
#include "game/gameplay/Shatter.h"
#include "tests/game/gameplay/PhysicsEffectsFixture.h"

namespace {

using namespace engine;
using Pelorin::ObjectShatter;
using Pelorin::Shatter;

// The shipped crate, floating (its pieces without gravity) so that only the pushes move them.
constexpr const char* Crate = R"({"name": "Actor", "transform": {"position": [0, 0, -3]}},
    {"prefab": "Crate", "transform": {"position": [0, 5, 0]}})";

class ShatterTest : public testing_support::PhysicsEffectsTest {
protected:
    // Loads the scene anew and sets actor as a side effect, so a test must call it before using
    // actor. Both belong to the loaded scene.
    ObjectShatter& LoadCrate() {
        engine::Scene& scene = Load(Crate);
        actor = &At(scene, "Actor").transform();
        return *At(scene, "Crate").GetComponent<ObjectShatter>();
    }
    // Reaches the Shatter through afterObj, which also works while the broken variant is inactive.
    // The tests use this to set the force bounds before any explosion.
    static Shatter& Broken(ObjectShatter& crate) { return *crate.afterObj->GetComponent<Shatter>(); }
    Transform* actor = nullptr;
};

// Covers the whole swap through ActiveShatterObj. The crate's own collider must go off with the
// intact variant, or it would still fill the space where the pieces now fly.
TEST_F(ShatterTest, TheCrateStartsIntactAndBreaksIntoItsPieces) {
    ObjectShatter& crate = LoadCrate();
    EXPECT_TRUE(crate.beforeObj->ActiveSelf());
    EXPECT_FALSE(crate.afterObj->ActiveSelf());
    EXPECT_TRUE(crate.GetComponent<Collider>()->Enabled());

    crate.ActiveShatterObj(*actor);
    EXPECT_FALSE(crate.beforeObj->ActiveSelf());
    EXPECT_TRUE(crate.afterObj->ActiveSelf());
    EXPECT_FALSE(crate.GetComponent<Collider>()->Enabled());
    // The pieces were found when the broken variant came on, before the explosion, and each is pushed.
    Shatter& shatter = Broken(crate);
    ASSERT_EQ(shatter.ribs.size(), 12u);
    for (const auto& piece : shatter.ribs) {
        EXPECT_GT(glm::length(piece->Velocity()), 0.0f) << piece->Name();
        EXPECT_TRUE(piece->GetComponent<MeshCollider>()->InWorld()) << piece->Name();
    }
    // Exactly one trace event: the swap must not set off a second explosion.
    EXPECT_EQ(TraceCount(Trace::TakeText(), R"("event":"shatter","object":"Crate/Broken")"), 1);
}

// Equal bounds take the randomness out, so each piece's velocity can be worked out: the direction
// times 0.25 / mass. The variant has to be activated before ribs.front() is read, because the list
// is filled on activation.
TEST_F(ShatterTest, EachPieceFliesAwayFromTheActorWithOneUnitOfUp) {
    ObjectShatter& crate = LoadCrate();
    Shatter& shatter = Broken(crate);
    shatter.minForce = shatter.maxForce = 0.25f;
    crate.afterObj->SetActive(true);
    // One piece where the actor stands: it goes straight up.
    actor->SetPosition(shatter.ribs.front()->transform().Position());
    shatter.Explosion(*actor);
    for (const auto& piece : shatter.ribs) {
        // No step runs between the explosion and this check, so the positions are still those the
        // push was worked out from. For the piece at the actor's place the difference is zero,
        // which leaves Up alone, (0, 1, 0), and a vector that can still be normalized.
        const Vector3 direction = Normalize(piece->transform().Position() - actor->Position() + Vec3::Up);
        EXPECT_NEAR(glm::length(piece->Velocity() - direction * (0.25f / piece->mass)), 0.0f, 1e-4f)
            << piece->Name();
    }
    const Vector3 up = Normalize(shatter.ribs.front()->Velocity());
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    EXPECT_EQ(shatter.force, 0.25f);
}

// Speed times mass gives back the strength drawn for a piece. The fixed seed makes the draws
// repeatable, and the spread of more than 0.1 rules out one strength shared by all pieces.
TEST_F(ShatterTest, EveryPieceDrawsItsOwnStrengthWithinTheBounds) {
    ObjectShatter& crate = LoadCrate();
    Shatter& shatter = Broken(crate);
    shatter.minForce = 1.0f;
    shatter.maxForce = 2.0f;
    crate.afterObj->SetActive(true);
    Random::InitState(77);
    shatter.Explosion(*actor);
    std::vector<float> strengths;
    for (const auto& piece : shatter.ribs) {
        const float strength = glm::length(piece->Velocity()) * piece->mass;
        EXPECT_GE(strength, 1.0f - 1e-4f);
        EXPECT_LE(strength, 2.0f + 1e-4f);
        strengths.push_back(strength);
    }
    std::sort(strengths.begin(), strengths.end());
    EXPECT_GT(strengths.back() - strengths.front(), 0.1f);
    // The force field keeps the latest draw, which belongs to the last piece in the list.
    EXPECT_NEAR(glm::length(shatter.ribs.back()->Velocity()) * shatter.ribs.back()->mass, shatter.force,
                1e-4f);
}

TEST_F(ShatterTest, PiecesStopCollidingAtThreeSecondsAndVanishAtSix) {
    ObjectShatter& crate = LoadCrate();
    // A Ref turns false once its object is destroyed, which is how the loop notices that the crate
    // is gone.
    Ref<GameObject> whole = &crate.gameObject();
    Steps(1);
    const double start = Time::GameTime();
    crate.ActiveShatterObj(*actor);
    std::vector<Ref<MeshCollider>> colliders;
    for (const auto& piece : Broken(crate).ribs)
        colliders.emplace_back(piece->GetComponent<MeshCollider>());
    // -1 stands for "not seen yet". If either moment never comes, the lower bounds below fail.
    double collidersOff = -1.0, gone = -1.0;
    while (Time::GameTime() - start < 7.0 && gone < 0.0) {
        world->Step(1, 1.0 / 60.0);
        const double t = Time::GameTime() - start;
        // This check comes before the colliders are read, since they are destroyed together with
        // the crate.
        if (!whole) {
            gone = t;
            break;
        }
        const bool anyOn = std::any_of(colliders.begin(), colliders.end(),
                                       [](const Ref<MeshCollider>& c) { return c->Enabled(); });
        const bool allOff = std::none_of(colliders.begin(), colliders.end(),
                                         [](const Ref<MeshCollider>& c) { return c->Enabled(); });
        if (collidersOff < 0.0 && allOff) collidersOff = t;
        if (t < 3.0 - 1e-6) {
            EXPECT_TRUE(!allOff && anyOn) << t;
        }
    }
    // Each wait goes on in the first frame at or past its time.
    EXPECT_GE(collidersOff, 3.0 - 1e-6);
    EXPECT_LT(collidersOff, 3.0 + 1.0 / 60.0 + 1e-6);
    EXPECT_GE(gone, 6.0 - 1e-6);
    // Two frames of slack instead of one: the second wait of 3 s starts only when the first has
    // ended, and each can overrun by up to a frame.
    EXPECT_LT(gone, 6.0 + 2.0 / 60.0 + 1e-6);
    // Destroying the crate must also take its bodies out of the physics world.
    EXPECT_EQ(engine::PhysicsWorld::Get().BodyCount(), 0u);
}

// Here the Shatter sits on a root object, so there is no enclosing object to remove at the end. At
// 1/60 s a step, 400 steps last about 6.7 s, past the 6 s at which a crate would vanish. Both
// roots, Alone and Actor, must still be there, and so must the piece.
TEST_F(ShatterTest, AShatterWithoutAParentDestroysNothing) {
    engine::Scene& scene =
        Load(R"({"name": "Alone", "components": [{"type": "Pelorin.Shatter"}], "children": [
        {"name": "Piece", "components": [{"type": "Physics.Rigidbody", "fields": {"useGravity": false}},
                                          {"type": "Physics.SphereCollider"}]}]},
        {"name": "Actor", "transform": {"position": [0, -1, 0]}})");
    Shatter& shatter = *At(scene, "Alone").GetComponent<Shatter>();
    shatter.Explosion(At(scene, "Actor").transform());
    Steps(400);
    EXPECT_EQ(scene.RootCount(), 2u);
    EXPECT_EQ(shatter.ribs.size(), 1u);
}

}  // namespace
