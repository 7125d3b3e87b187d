// Rigid bodies: impulses and forces, the gravity and kinematic switches, transform sync both ways with
// interpolation, and the world's bodies matching the scene's components through every change.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using namespace engine;
using testing_support::PhysicsTest;

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, AnInstantChangeGivesItsVelocityAtOnce) {
    struct Case {
        float mass;
        Vector3 push;
        ForceMode mode;
        Vector3 velocity;
    };
    const Case cases[] = {
        {2.0f, {4, 0, 0}, ForceMode::Impulse, {2, 0, 0}},
        {0.5f, {0, 1, -2}, ForceMode::Impulse, {0, 2, -4}},
        {8.0f, {3, 0, 0}, ForceMode::VelocityChange, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = Body("Box", {0, 10, 0}, c.mass, false);
        rb.AddForce(c.push, c.mode);
        EXPECT_NEAR(glm::length(rb.Velocity() - c.velocity), 0.0f, 1e-5f) << c.mass;
        // And it keeps moving so, without gravity or drag.
        Steps(50);
        EXPECT_NEAR(glm::length(rb.Position() - (Vector3(0, 10, 0) + c.velocity)), 0.0f, 1e-3f) << c.mass;
        Destroy(rb.gameObject());
        Steps(1);
    }
}

TEST_F(RigidbodyTest, ForcesActOverOneStep) {
    Rigidbody& a = Body("Force", {0, 10, 0}, 2.0f, false);
    Rigidbody& b = Body("Acceleration", {5, 10, 0}, 2.0f, false);
    a.AddForce({10, 0, 0});                           // 10 N on 2 kg for 0.02 s: 0.1 m/s
    b.AddForce({10, 0, 0}, ForceMode::Acceleration);  // 10 m/s² for 0.02 s: 0.2 m/s
    EXPECT_EQ(a.Velocity(), Vector3(0.0f));
    Steps(1);
    EXPECT_NEAR(a.Velocity().x, 0.1f, 1e-5f);
    EXPECT_NEAR(b.Velocity().x, 0.2f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(a.Velocity().x, 0.1f, 1e-5f);  // the force was used up by its step
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody& falling = Body("Falling", {0, 100, 0});
    Rigidbody& floating = Body("Floating", {5, 100, 0}, 1.0f, false);
    Steps(50);
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating.Velocity(), Vector3(0.0f));
    EXPECT_EQ(floating.Position(), Vector3(5, 100, 0));
    // Switched off mid-fall, a body keeps the speed it has.
    falling.SetUseGravity(false);
    Steps(10);
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
    floating.SetUseGravity(true);
    Steps(50);
    EXPECT_NEAR(floating.Velocity().y, -9.81f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndIgnoreForces) {
    Rigidbody& rb = Kinematic("Mover", {0, 5, 0});
    rb.AddImpulse({10, 0, 0});
    Steps(10);
    EXPECT_EQ(rb.Velocity(), Vector3(0.0f));
    EXPECT_EQ(rb.Position(), Vector3(0, 5, 0));
    rb.transform().SetPosition({1, 5, 0});
    Steps(1);
    EXPECT_EQ(rb.Position(), Vector3(1, 5, 0));
    EXPECT_NEAR(rb.Velocity().x, 50.0f, 1e-2f);  // 1 m in one 0.02 s step

    // Made dynamic, it falls from where its transform put it; made kinematic again, it stops.
    rb.SetIsKinematic(false);
    Steps(25);
    EXPECT_LT(rb.Position().y, 5.0f);
    rb.SetIsKinematic(true);
    const Vector3 held = rb.transform().Position();
    Steps(25);
    EXPECT_EQ(rb.transform().Position(), held);
}

TEST_F(RigidbodyTest, AKinematicBodyPushesDynamicOnes) {
    Rigidbody& pusher = Kinematic("Pusher", {-2, 0.5f, 0});
    Rigidbody& box = Body("Box", {0, 0.5f, 0}, 1.0f, false);
    for (int i = 0; i < 50; ++i) {
        pusher.transform().SetPosition(pusher.transform().Position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_GT(box.Position().x, 0.5f);
}

TEST_F(RigidbodyTest, TransformsShowBodiesBetweenStepsAndMovingOneByHandTeleportsIt) {
    Rigidbody& rb = Body("Box", {0, 10, 0}, 1.0f, false);
    rb.SetVelocity({3, 0, 0});
    // Frames of 1/60 s: the transform shows the body where it was one step before the frame's time, between
    // the last two steps, so motion is smooth at any frame rate.
    for (int frame = 1; frame <= 30; ++frame) {
        world->Step(1, 1.0 / 60.0);
        const double shown = std::max(0.0, Time::GameTime() - Step);
        EXPECT_NEAR(rb.transform().Position().x, 3.0 * shown, 1e-4) << frame;
    }
    rb.transform().SetPosition({-4, 2, 0});
    Steps(1);
    EXPECT_NEAR(rb.Position().x, -4.0f + 3.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb.Position().y, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ARebuildKeepsTheMotionButABodyThatComesBackStartsAtRest) {
    Rigidbody& rb = Body("Box", {0, 10, 0}, 1.0f, false);
    rb.SetVelocity({2, 0, 0});
    Steps(5);
    Box(rb.gameObject(), {0.2f, 0.2f, 0.2f});  // a new collider rebuilds the body in place
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5f);
    rb.gameObject().SetActive(false);
    rb.gameObject().SetActive(true);
    EXPECT_EQ(rb.Velocity(), Vector3(0.0f));
}

TEST_F(RigidbodyTest, BodiesRestOnStaticColliders) {
    Ground();
    Rigidbody& rb = Body("Box", {0, 3, 0});
    Steps(150);
    EXPECT_NEAR(rb.transform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, TheWorldHoldsWhatTheSceneHasEnabledAndActive) {
    PhysicsWorld& physics = Physics();
    GameObject& ground = Ground();
    Rigidbody& a = Body("A", {0, 2, 0});
    Rigidbody& b = Body("B", {3, 2, 0});
    Box(b.gameObject(), {0.5f, 0.5f, 0.5f});  // a second collider: one body of two parts
    EXPECT_EQ(physics.BodyCount(), 2u);
    EXPECT_EQ(physics.ColliderCount(), 4u);
    EXPECT_EQ(physics.CollisionObjectCount(), 3u);

    a.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(physics.ColliderCount(), 3u);
    a.SetEnabled(false);  // its collider is off too: nothing of A is left
    EXPECT_EQ(physics.BodyCount(), 1u);
    EXPECT_EQ(physics.CollisionObjectCount(), 2u);
    a.GetComponent<BoxCollider>()->SetEnabled(true);  // a collider without its body stands alone
    EXPECT_EQ(physics.CollisionObjectCount(), 3u);
    a.SetEnabled(true);
    EXPECT_EQ(physics.BodyCount(), 2u);
    EXPECT_EQ(physics.CollisionObjectCount(), 3u);

    b.gameObject().SetActive(false);
    EXPECT_EQ(physics.BodyCount(), 1u);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    b.gameObject().SetActive(true);
    EXPECT_EQ(physics.ColliderCount(), 4u);

    // Destroyed objects leave at the end of the frame, with their children.
    GameObject& parent = Object("Parent", {10, 0, 0});
    Rigidbody& child = Body("Child", {10, 1, 0});
    child.transform().SetParent(&parent.transform());
    EXPECT_EQ(physics.BodyCount(), 3u);
    Destroy(parent);
    Destroy(ground);
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 2u);
    EXPECT_EQ(physics.ColliderCount(), 3u);
    EXPECT_EQ(physics.CollisionObjectCount(), 2u);

    Destroy(*b.GetComponent<BoxCollider>());
    Steps(1);
    EXPECT_EQ(physics.ColliderCount(), 2u);
}

TEST_F(RigidbodyTest, ScenesBringTheirBodiesAndTakeThemAlongWhenUnloaded) {
    auto& scenes = world->CreateScene("Level");
    world->SetActiveScene(scenes);
    Ground();
    Body("Box", {0, 2, 0});
    EXPECT_EQ(Physics().CollisionObjectCount(), 2u);
    world->UnloadSceneAsync(scenes);
    Steps(1);
    EXPECT_EQ(Physics().BodyCount(), 0u);
    EXPECT_EQ(Physics().CollisionObjectCount(), 0u);
}

TEST_F(RigidbodyTest, AColliderBelowABodyMovesWithIt) {
    Ground();
    Rigidbody& rb = Body("Cart", {0, 3, 0});
    GameObject& bumper = Object("Bumper", {0, 3, 1}, &rb.transform());
    Box(bumper);
    EXPECT_EQ(Physics().CollisionObjectCount(), 3u);
    Steps(150);
    // The cart rests on the ground; the bumper went down with it and never pushed it.
    EXPECT_NEAR(rb.transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(bumper.transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.transform().Position().x, 0.0f, 0.01f);
}

}  // namespace
