// Fixture for physics tests: a World with the physics components registered, helpers that build bodies and
// colliders in code, and fixed steps of 1/50 s.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace testing_support {

class PhysicsTest : public WorldTest {
protected:
    static constexpr double Step = 0.02;

    void SetUp() override {
        engine::RegisterPhysicsComponents();
        WorldTest::SetUp();
    }
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Get(); }
    // Frames of exactly one fixed step each.
    void Steps(int n) { world->Step(n, Step); }

    engine::GameObject& Object(const std::string& name, engine::Vector3 at = {0, 0, 0},
                               engine::Transform* parent = nullptr) {
        engine::GameObject& go = engine::GameObject::Create(name);
        if (parent) go.transform().SetParent(parent);
        go.transform().SetPosition(at);
        return go;
    }
    engine::BoxCollider& Box(engine::GameObject& go, engine::Vector3 size = {1, 1, 1}, bool trigger = false) {
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        box.OnValidate();
        return box;
    }
    // A dynamic 1 m box body.
    engine::Rigidbody& Body(const std::string& name, engine::Vector3 at, float mass = 1.0f,
                            bool gravity = true) {
        engine::GameObject& go = Object(name, at);
        Box(go);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        rb.OnValidate();
        return rb;
    }
    engine::Rigidbody& Kinematic(const std::string& name, engine::Vector3 at) {
        engine::Rigidbody& rb = Body(name, at);
        rb.SetIsKinematic(true);
        return rb;
    }
    // A static ground whose top is at height 0.
    engine::GameObject& Ground() {
        engine::GameObject& go = Object("Ground", {0, -0.5f, 0});
        Box(go, {100, 1, 100});
        return go;
    }
};

}  // namespace testing_support
