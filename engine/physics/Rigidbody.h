// A rigid body simulated by the physics world (engine/physics, on Bullet). Its shape is made of the colliders
// on its own object. Dynamic bodies drive their transform (shown interpolated between fixed steps, so motion
// is smooth at any frame rate); kinematic bodies follow their transform and push dynamic ones. Moving the
// transform of a dynamic body by hand teleports it.
//
// Timing. A body joins the physics world when it is enabled on an active object and leaves it when it is
// disabled, its object is deactivated or destroyed, all at once. Forces added with ForceMode::Force or
// Acceleration act over the next fixed step; impulses and velocity changes take effect at once, so Velocity()
// reads the new value straight away. A body outside the world (inactive, disabled) ignores forces.
// Depends on engine/core.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class ForceMode : std::int32_t {
    Force = 0,           // newtons, over the next fixed step; mass matters
    Impulse = 1,         // an instant change of momentum (newton seconds): velocity += impulse / mass
    VelocityChange = 2,  // an instant change of velocity; mass does not matter
    Acceleration = 3,    // metres per second squared, over the next fixed step; mass does not matter
};

template <>
struct EnumNames<ForceMode> {
    static std::span<const EnumEntry> Entries();
};

class PhysicsWorld;
struct BodyState;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Editor-set. Changing a field directly takes effect at the next fixed step; the setters below apply
    // at once.
    float mass = 1.0f;         // kilograms, above 0 for a dynamic body
    bool isKinematic = false;  // moved only by its transform (animation, code), not by forces
    bool useGravity = true;
    float drag = 0.0f;          // linear damping, 0 to 1 per second
    float angularDrag = 0.05f;  // angular damping, 0 to 1 per second
    bool canSleep = true;       // false keeps the body simulated even when it comes to rest

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    void SetMass(float kilograms);
    void SetIsKinematic(bool kinematic);
    void SetUseGravity(bool gravity);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Degrees per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddImpulse(const Vector3& impulse) { AddForce(impulse, ForceMode::Impulse); }

    // The simulated placement (not interpolated): after the latest fixed step, or the transform's while the
    // body is outside the world.
    Vector3 Position() const;
    Quaternion Rotation() const;

    bool InWorld() const;
    bool IsSleeping() const;
    void WakeUp();

private:
    friend class PhysicsWorld;
    std::unique_ptr<BodyState> _state;  // the Bullet side; present while the body is in the world
};

}  // namespace engine
