#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

class RigidbodyTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        RegisterPhysicsComponents();
        WorldTest::SetUp();
    }
    Rigidbody& Body(const char* name, Vector3 at, float mass = 1.0f) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
};

TEST_F(RigidbodyTest, ImpulseGivesVelocityOverMass) {
    Rigidbody& rb = Body("Box", {0, 10, 0}, 2.0f);
    rb.SetUseGravity(false);
    rb.AddImpulse({4, 0, 0});
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5f);
    Frames(50, 0.02);
    EXPECT_NEAR(rb.transform().Position().x, 2.0f, 0.05f);
}

}  // namespace
