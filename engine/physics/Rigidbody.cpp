/*
 * Lets game code steer one simulated body by two routes. Enabling, disabling and changes of mass
 * or kinematic state go through PhysicsWorld::Refresh, which brings the simulation in line with
 * the object; velocity, force, gravity and waking calls act directly on the Bullet body in _state.
 * InWorld() guards that state: outside the world the field setters still store their value, motion
 * calls do nothing, and velocities read as zero.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr EnumEntry kForceModeNames[] = {
    {0, "Force"}, {1, "Impulse"}, {2, "VelocityChange"}, {3, "Acceleration"}};
constexpr float DegreesPerRadian = 57.29577951308232f;
}  // namespace

std::span<const EnumEntry> EnumNames<ForceMode>::Entries() {
    return kForceModeNames;
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::VisitFields(FieldVisitor& v) {
    v("mass", mass);
    v("isKinematic", isKinematic);
    v("useGravity", useGravity);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("canSleep", canSleep);
    if (!v.Checks()) return;
    // NaN compares false with everything, so isfinite has to catch it. Zero mass passes only for a
    // kinematic body, because Bullet treats a massless body as immovable.
    if (!std::isfinite(mass) || mass < 0.0f || (!isKinematic && mass == 0.0f))
        v.Invalid("mass", isKinematic ? "a finite mass of 0 or more" : "a mass above 0 for a dynamic body");
    if (!std::isfinite(drag) || drag < 0.0f) v.Invalid("drag", "a finite damping of 0 or more");
    if (!std::isfinite(angularDrag) || angularDrag < 0.0f)
        v.Invalid("angularDrag", "a finite damping of 0 or more");
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Refresh(gameObject());
}

void Rigidbody::OnDisable() {
    // Find rather than Get, so that disabling a body never creates a physics world.
    if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->Refresh(gameObject());
}

void Rigidbody::OnValidate() {
    if (InWorld()) PhysicsWorld::Get().Refresh(gameObject());
}

bool Rigidbody::InWorld() const {
    return _state && _state->body;
}

void Rigidbody::SetMass(float kilograms) {
    mass = kilograms;
    if (InWorld()) PhysicsWorld::Get().Refresh(gameObject());
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Compares with the state the simulation holds, not the old field, which may have been written
    // directly without reaching it.
    if (InWorld() && _state->kinematic != kinematic) PhysicsWorld::Get().Refresh(gameObject());
}

void Rigidbody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    if (!InWorld() || _state->gravity == gravity) return;
    btRigidBody& body = *_state->body;
    _state->gravity = gravity;
    if (gravity) {
        // Bullet's world skips flagged bodies when its gravity is set, so the flag and the body's
        // own gravity must change together.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(PhysicsWorld::Get().Gravity()));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body is not integrated and would hang in place despite its new gravity.
    body.activate(true);
}

Vector3 Rigidbody::Velocity() const {
    return InWorld() ? FromBt(_state->body->getLinearVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!InWorld() || _state->kinematic) return;
    _state->body->setLinearVelocity(ToBt(velocity));
    _state->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return InWorld() ? FromBt(_state->body->getAngularVelocity()) * DegreesPerRadian : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& degreesPerSecond) {
    if (!InWorld() || _state->kinematic) return;
    // Bullet works in radians: 180 degrees per second becomes about 3.14.
    _state->body->setAngularVelocity(ToBt(degreesPerSecond / DegreesPerRadian));
    _state->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!InWorld() || _state->kinematic) return;
    btRigidBody& body = *_state->body;
    // Bullet stores the inverse mass, which is 0 for an immovable body; the test avoids dividing
    // by it.
    const float bodyMass = body.getInvMass() > 0.0f ? 1.0f / body.getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(ToBt(force * bodyMass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Multiplying by mass cancels Bullet's division: for 2 kg and a change of 3, the
            // impulse of 6 adds 3.
            body.applyCentralImpulse(ToBt(force * bodyMass));
            break;
    }
    body.activate(true);
}

Vector3 Rigidbody::Position() const {
    return InWorld() ? _state->currPosition : transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return InWorld() ? _state->currRotation : transform().Rotation();
}

bool Rigidbody::IsSleeping() const {
    return InWorld() && !_state->body->isActive();
}

void Rigidbody::WakeUp() {
    if (InWorld()) _state->body->activate(true);
}

}  // namespace engine
