/*
 * Checks the fields of the joint components and tells the physics world when a joint comes, goes
 * or changes. The constraint and the rest pose live in _state, which PhysicsWorld fills. A joint
 * can be enabled without being in the world: its constraint exists only while the bodies it needs
 * are there.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Span(float degrees) {
    return std::isfinite(degrees) && degrees >= 0.0f && degrees <= 180.0f;
}
bool Angle(float degrees) {
    return std::isfinite(degrees) && degrees >= -180.0f && degrees <= 180.0f;
}
}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::VisitFields(FieldVisitor& v) {
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("axis", axis);
    v("enableCollision", enableCollision);
    if (!v.Checks()) return;
    const Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    if (!own) v.Invalid("", "a Physics.Rigidbody on the joint's own object");
    if (own && connectedBody.Get() == own)
        v.Invalid("connectedBody", "the body of another object (a joint links two bodies)");
    if (!Finite(anchor)) v.Invalid("anchor", "three finite numbers");
    // Compares the squared length: an axis shorter than 1e-6 gives no direction to build the
    // joint's frame from.
    if (!Finite(axis) || glm::dot(axis, axis) < 1e-12f)
        v.Invalid("axis", "a finite direction that is not zero");
}

// The world lists the joint even while one of its bodies is missing, and forms the constraint once
// that body joins.
void Joint::OnEnable() {
    PhysicsWorld::Get().RefreshJoint(*this);
}

// Only the constraint goes; _state keeps the rest pose, so a joint enabled again measures its
// limits from the same pose.
void Joint::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->RemoveJoint(*this);
}

void Joint::OnValidate() {
    // New fields give a new rest pose, taken from where the bodies are now.
    if (_state) _state->framesKnown = false;
    if (IsActiveAndEnabled()) PhysicsWorld::Get().RefreshJoint(*this);
}

bool Joint::InWorld() const {
    return _state && _state->constraint;
}

void ConeTwistJoint::VisitFields(FieldVisitor& v) {
    VisitInherited<Joint>(*this, v);
    v("swingAxis", swingAxis);
    v("swingSpan1", swingSpan1);
    v("swingSpan2", swingSpan2);
    v("twistSpan", twistSpan);
    if (!v.Checks()) return;
    // Zero or parallel to `axis` is accepted, as JointFrame then picks a perpendicular itself.
    if (!Finite(swingAxis)) v.Invalid("swingAxis", "three finite numbers");
    if (!Span(swingSpan1)) v.Invalid("swingSpan1", "0 to 180 degrees");
    if (!Span(swingSpan2)) v.Invalid("swingSpan2", "0 to 180 degrees");
    if (!Span(twistSpan)) v.Invalid("twistSpan", "0 to 180 degrees");
}

void HingeJoint::VisitFields(FieldVisitor& v) {
    VisitInherited<Joint>(*this, v);
    v("useLimits", useLimits);
    v("lowerLimit", lowerLimit);
    v("upperLimit", upperLimit);
    if (!v.Checks()) return;
    if (!Angle(lowerLimit)) v.Invalid("lowerLimit", "-180 to 180 degrees");
    if (!Angle(upperLimit)) v.Invalid("upperLimit", "-180 to 180 degrees");
    // Compared only when both are in range, so a bad number is reported once; equal limits pass.
    if (Angle(lowerLimit) && Angle(upperLimit) && lowerLimit > upperLimit)
        v.Invalid("upperLimit", "an upper limit no lower than lowerLimit");
}

}  // namespace engine
