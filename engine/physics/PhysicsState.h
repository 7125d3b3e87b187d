// Internal to engine/physics: the Bullet side of bodies, colliders and joints, and conversions between the
// engine's GLM types and Bullet's. Only the physics sources include this (and so Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What kind of thing a Bullet collision object stands for, for the pair filter and the contact search.
enum class PhysicsRole : std::uint8_t {
    DynamicBody,
    KinematicBody,
    Follower,  // a collider of its own that moves with a body above it (or the trigger part of a body)
    Static,
};

// Shared by bodies and colliders of their own: what the filter and the contacts read from a Bullet object.
struct PhysicsTag {
    PhysicsRole role = PhysicsRole::Static;
    bool trigger = false;
    bool solid = true;             // a body without solid colliders takes part in nothing
    ObjectId owner;                // the body that owns this object (itself for a body); none for static ones
    Collider* collider = nullptr;  // a collider of its own; bodies map compound children through `parts`
    struct BodyState* body = nullptr;
};

// Kinematic bodies are read by Bullet from here at each step, so it derives their velocity from the move.
class FollowMotionState final : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyState {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    FollowMotionState motion;
    std::unique_ptr<btCollisionShape> ownShape;  // the compound or the empty shape, when the body has one
    std::vector<Collider*> parts;                // solid colliders in compound child order
    PhysicsTag tag;
    // Velocities kept while the body is rebuilt (a collider or the kinematic switch changed).
    bool resume = false;
    btVector3 linearVelocity{0, 0, 0}, angularVelocity{0, 0, 0};
    // Values the Bullet body was made with, to notice fields changed directly.
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool canSleep = true;
    Vector3 scale{1.0f};
    int depth = 0;  // ancestors in the hierarchy: parents are placed before their children
    // Placement after the last two steps, and what was last written to the transform.
    Vector3 prevPosition{0.0f}, currPosition{0.0f}, writtenPosition{0.0f};
    Quaternion prevRotation{1, 0, 0, 0}, currRotation{1, 0, 0, 0}, writtenRotation{1, 0, 0, 0};
};

struct ColliderState {
    std::uint64_t serial = 0;                   // when the collider first joined: the contact order
    std::unique_ptr<btCollisionShape> shape;    // built with the object's scale
    std::unique_ptr<btCollisionObject> object;  // a collider of its own (no body on its object, or a trigger)
    PhysicsTag tag;
    Vector3 scale{1.0f};
    Vector3 position{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    bool inWorld = false;
    BodyState* partOf = nullptr;  // the body whose compound holds this collider
};

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    bool framesKnown = false;  // the rest pose, taken when the joint first formed
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    ObjectId bodyA, bodyB;
};

}  // namespace engine
