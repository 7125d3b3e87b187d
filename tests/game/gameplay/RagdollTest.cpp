// Ragdoll: animated (kinematic, colliders off) until let loose; then the hip is pushed, and the first frame
// in which the first body is below the rest height turns colliders and gravity off, once. The shipped figure
// falls like a person.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Joint.h"
#include "game/gameplay/Ragdoll.h"
#include "tests/game/gameplay/PhysicsEffectsFixture.h"

namespace {

using namespace engine;
using Pelorin::Ragdoll;

// The shipped figure standing on a floor whose top is at `floor`.
std::string FigureOn(float floor) {
    const std::string top = std::to_string(floor);
    return R"({"name": "Floor", "transform": {"position": [0, )" + std::to_string(floor - 0.5f) +
           R"(, 0]}, "components": [{"type": "Physics.BoxCollider", "fields": {"size": [20, 1, 20]}}]},
              {"prefab": "RagdollFigure", "name": "Figure", "transform": {"position": [0, )" +
           top + R"(, 0]}})";
}

class RagdollTest : public testing_support::PhysicsEffectsTest {
protected:
    Ragdoll& Figure(float floor) {
        engine::Scene& scene = Load(FigureOn(floor));
        return *At(scene, "Figure").GetComponent<Ragdoll>();
    }
    static Rigidbody& Hip(Ragdoll& r) { return *r.rigidbodies.front(); }
    static void LetLoose(Ragdoll& r) { r.Active(Normalize(Vector3(1, 0, 0) + Vec3::Up) * 0.45f); }
};

TEST_F(RagdollTest, StartsAnimatedWithEveryBodyInHierarchyOrder) {
    Ragdoll& figure = Figure(0.0f);
    const std::vector<Rigidbody*> bodies = figure.GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(figure.rigidbodies.size(), 11u);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(figure.rigidbodies[i].Get(), bodies[i]);
        EXPECT_TRUE(bodies[i]->isKinematic);
        EXPECT_FALSE(bodies[i]->GetComponent<Collider>()->Enabled());
    }
    EXPECT_EQ(figure.rigidbodies.front()->Name(), "Hip");
    EXPECT_EQ(figure.hip.Get(), figure.rigidbodies.front().Get());
    EXPECT_EQ(figure.force, 100.0f);
    EXPECT_FALSE(figure.falled);
}

TEST_F(RagdollTest, NeverLetLooseItStaysKinematicAtAnyHeight) {
    Ragdoll& figure = Figure(-2.0f);  // every body below the rest height
    Steps(100);
    EXPECT_FALSE(figure.falled);
    EXPECT_TRUE(Hip(figure).isKinematic);
    EXPECT_EQ(TraceCount(Trace::TakeText(), "\"event\":\"ragdoll\""), 0);
}

TEST_F(RagdollTest, OnlyTheHipTakesThePush) {
    Ragdoll& figure = Figure(0.0f);
    figure.force = 20.0f;
    figure.Active({0, 0, 1});
    for (const auto& body : figure.rigidbodies) {
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(body->GetComponent<Collider>()->Enabled());
        const Vector3 expected =
            body.Get() == figure.hip.Get() ? Vector3(0, 0, 20.0f / body->mass) : Vector3(0.0f);
        EXPECT_NEAR(glm::length(body->Velocity() - expected), 0.0f, 1e-4f) << body->Name();
    }
    const std::string trace = Trace::TakeText();
    EXPECT_EQ(TraceCount(trace, R"("event":"ragdoll","object":"Figure","action":"active")"), 1) << trace;
}

TEST_F(RagdollTest, TheFirstFrameBelowTheRestHeightEndsTheFallOnce) {
    Ragdoll& figure = Figure(0.0f);
    LetLoose(figure);
    int fallenAt = -1;
    for (int frame = 0; frame < 300 && fallenAt < 0; ++frame) {
        const float before = Hip(figure).transform().Position().y;
        world->Step(1, 1.0 / 60.0);
        if (figure.falled) fallenAt = frame;
        // The test runs in Update, after the frame's steps have placed the hip: falled comes exactly when the
        // hip shows below the rest height.
        EXPECT_EQ(figure.falled, Hip(figure).transform().Position().y < Ragdoll::RestHeight) << frame;
        if (figure.falled) {
            EXPECT_GE(before, Ragdoll::RestHeight);
        }
    }
    ASSERT_GT(fallenAt, 0);
    for (const auto& body : figure.rigidbodies) {
        EXPECT_FALSE(body->useGravity) << body->Name();
        EXPECT_FALSE(body->GetComponent<Collider>()->Enabled()) << body->Name();
        EXPECT_FALSE(body->isKinematic) << body->Name();
    }
    // No longer falling: the figure keeps the motion it had (its joints only trade it between its bodies),
    // and the flag stays.
    auto momentum = [&] {
        Vector3 sum(0.0f);
        for (const auto& body : figure.rigidbodies)
            sum += body->Velocity() * body->mass;
        return sum;
    };
    const Vector3 before = momentum();
    Steps(20);
    EXPECT_NEAR(glm::length(momentum() - before), 0.0f, 0.05f + 0.05f * glm::length(before));
    EXPECT_TRUE(figure.falled);
    EXPECT_EQ(TraceCount(Trace::TakeText(), R"("action":"falled")"), 1);
}

TEST_F(RagdollTest, LetLooseAboveTheRestHeightItKeepsCollidingAndFalling) {
    Ragdoll& figure = Figure(0.25f);  // it lies on a stage, never below 0.2
    LetLoose(figure);
    Steps(200);
    EXPECT_FALSE(figure.falled);
    for (const auto& body : figure.rigidbodies) {
        EXPECT_TRUE(body->useGravity);
        EXPECT_TRUE(body->GetComponent<Collider>()->Enabled());
    }
}

// The shipped figure, pushed as the sample scene pushes it, comes down like a person: its joints hold,
// nothing flies off, and it lies still on the floor instead of shaking.
TEST_F(RagdollTest, TheShippedFigureFallsLikeAPerson) {
    Ragdoll& figure = Figure(0.25f);
    figure.force = 45.0f;
    LetLoose(figure);
    const std::vector<Joint*> joints = figure.GetComponentsInChildren<Joint>();
    ASSERT_EQ(joints.size(), 10u);
    // Each pivot as the parent body holds it at rest.
    std::vector<Vector3> held;
    for (Joint* j : joints)
        held.push_back(
            j->connectedBody->transform().InverseTransformPoint(j->transform().TransformPoint(j->anchor)));
    float fastest = 0.0f;
    float widest = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Steps(1);
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const Vector3 pivot = joints[i]->transform().TransformPoint(joints[i]->anchor);
            const Vector3 onParent = joints[i]->connectedBody->transform().TransformPoint(held[i]);
            widest = std::max(widest, glm::length(pivot - onParent));
        }
        for (const auto& body : figure.rigidbodies)
            fastest = std::max(fastest, glm::length(body->Velocity()));
    }
    EXPECT_LT(widest, 0.05f) << "a joint came apart";
    EXPECT_LT(fastest, 8.0f) << "a body flew off";
    // Knocked over: the head is down near the floor, everything at rest.
    const Rigidbody& head =
        *At(figure.gameObject().GetScene(), "Figure/Hip/Spine/Head").GetComponent<Rigidbody>();
    EXPECT_LT(head.Position().y, 0.25f + 0.45f);
    for (const auto& body : figure.rigidbodies)
        EXPECT_LT(glm::length(body->Velocity()), 0.3f) << body->Name() << " still moves";
}

}  // namespace
