// The physics world: a World subsystem that owns the Bullet simulation (engine/physics is the only module
// that includes Bullet). Rigidbodies, colliders and joints join and leave it from their own hooks; each fixed
// step (50 Hz) it reads kinematic bodies and moved colliders from their transforms, steps the simulation,
// then delivers trigger contacts. After the frame's fixed steps it places dynamic bodies' transforms,
// interpolated between the last two steps.
// Depends on engine/core.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of the current World, made on first use.
    static PhysicsWorld& Get();
    // The current World's physics world, if it has one.
    static PhysicsWorld* Find();

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    // What is in the simulation now, for checks that it matches the scene.
    std::size_t BodyCount() const;             // rigid bodies
    std::size_t ColliderCount() const;         // enabled colliders on active objects
    std::size_t JointCount() const;            // joints whose two bodies are both in
    std::size_t CollisionObjectCount() const;  // Bullet's own count: bodies plus colliders of their own

    void OnFixedStep(float fixedDeltaTime) override;
    void OnAfterFixedSteps() override;
    void OnShutdown() override;

    // ---- used by the physics components; not for game code ----
    // Brings the simulation in line with the object's enabled bodies and colliders (and the colliders below
    // it that move with a body above them).
    void Refresh(GameObject& object);
    void RefreshJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
