// Joints: they hold their bodies together at the pivot, keep their limits, form when both bodies are in
// the world and form again with the same rest pose after a body was rebuilt.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using namespace engine;
using testing_support::PhysicsTest;

class JointTest : public PhysicsTest {
protected:
    // A 1 m box hanging from the world at a pivot 0.5 m above its centre, pushed sideways.
    template <class J>
    J& Pendulum(Rigidbody*& bob) {
        bob = &Body("Bob", {0, 5, 0});
        J& joint = bob->gameObject().AddComponent<J>();
        joint.anchor = {0, 0.5f, 0};
        joint.OnValidate();
        return joint;
    }
    static Vector3 Pivot(const Rigidbody& rb, const Joint& j) {
        return rb.transform().TransformPoint(j.anchor);
    }
};

TEST_F(JointTest, AHingeSwingsAboutItsAxisWithinItsLimits) {
    Rigidbody* bob = nullptr;
    HingeJoint& hinge = Pendulum<HingeJoint>(bob);
    hinge.axis = {0, 0, 1};
    hinge.lowerLimit = -30.0f;
    hinge.upperLimit = 30.0f;
    hinge.OnValidate();
    ASSERT_TRUE(hinge.InWorld());
    bob->AddImpulse({6, 0, 0});
    float widest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // The pivot stays where it was, and the box turns only about z.
        EXPECT_NEAR(glm::length(Pivot(*bob, hinge) - Vector3(0, 5.5f, 0)), 0.0f, 0.03f) << i;
        const Vector3 down = bob->transform().Rotation() * Vec3::Down;
        EXPECT_NEAR(down.z, 0.0f, 1e-3f);
        widest = std::max(widest, std::abs(std::atan2(down.x, -down.y)) * 57.2958f);
    }
    EXPECT_GT(widest, 20.0f);
    EXPECT_LT(widest, 34.0f);  // the limit, with a little give
}

TEST_F(JointTest, AConeTwistJointHoldsAChainAtItsPivots) {
    Rigidbody& top = Body("Top", {0, 5, 0});
    ConeTwistJoint& toWorld = top.gameObject().AddComponent<ConeTwistJoint>();
    toWorld.anchor = {0, 0.5f, 0};
    toWorld.OnValidate();
    Rigidbody& bottom = Body("Bottom", {0, 4, 0});
    ConeTwistJoint& link = bottom.gameObject().AddComponent<ConeTwistJoint>();
    link.connectedBody = &top;
    link.anchor = {0, 0.5f, 0};
    link.axis = {0, 1, 0};
    link.OnValidate();
    EXPECT_EQ(Physics().JointCount(), 2u);
    bottom.AddImpulse({3, 0, 2});
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vector3 pivot = Pivot(bottom, link);
        const Vector3 onTop = top.transform().TransformPoint({0, -0.5f, 0});
        EXPECT_NEAR(glm::length(pivot - onTop), 0.0f, 0.05f) << i;
    }
    // Linked bodies do not collide with each other, so nothing flew apart.
    EXPECT_LT(glm::length(bottom.Velocity()), 10.0f);
}

TEST_F(JointTest, AJointFormsWhenBothBodiesAreInAndKeepsItsRestPose) {
    Rigidbody& a = Body("A", {0, 5, 0}, 1.0f, false);
    Rigidbody& b = Body("B", {0, 4, 0}, 1.0f, false);
    b.SetEnabled(false);
    HingeJoint& hinge = a.gameObject().AddComponent<HingeJoint>();
    hinge.connectedBody = &b;
    hinge.anchor = {0, -0.5f, 0};
    hinge.axis = {0, 0, 1};
    hinge.OnValidate();
    EXPECT_FALSE(hinge.InWorld());
    b.SetEnabled(true);
    EXPECT_TRUE(hinge.InWorld());
    EXPECT_EQ(Physics().JointCount(), 1u);

    // Rebuilding a body (a collider switched, made kinematic and back) keeps the joint and its rest pose.
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    a.GetComponent<BoxCollider>()->SetEnabled(true);
    b.SetIsKinematic(true);
    b.SetIsKinematic(false);
    EXPECT_EQ(Physics().JointCount(), 1u);
    b.AddImpulse({0.5f, 0, 0});
    Steps(50);
    EXPECT_NEAR(glm::length(Pivot(a, hinge) - b.transform().TransformPoint({0, 0.5f, 0})), 0.0f, 0.03f);

    // A body that goes breaks the joint.
    Destroy(b.gameObject());
    Steps(1);
    EXPECT_FALSE(hinge.InWorld());
    EXPECT_EQ(Physics().JointCount(), 0u);
    Steps(5);
}

}  // namespace
