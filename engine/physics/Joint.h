// Joints between two rigid bodies, for ragdolls: a cone-twist joint for shoulders, hips and neck (swing
// inside a cone, limited twist about its axis) and a hinge for knees and elbows. A joint sits on the object
// of one body and links it to `connectedBody` (none: to a fixed point of the world). The placement of the two
// bodies when the joint first forms, or when its fields change (OnValidate), is its rest pose; rebuilding a
// body (a collider or the kinematic switch changed) keeps it. The joint works while both bodies are in the
// physics world; connected bodies do not collide with each other unless `enableCollision`. Depends on
// engine/core.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct JointState;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    // Editor-set.
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};      // the pivot, in this object's local space
    Vector3 axis{1.0f, 0, 0};  // twist axis (cone-twist) or hinge axis, in this object's local space
    bool enableCollision = false;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    bool InWorld() const;

private:
    friend class PhysicsWorld;
    std::unique_ptr<JointState> _state;
};

// Swing of up to `swingSpan1` degrees either way about `swingAxis` (made square to `axis`) and `swingSpan2`
// about the axis square to both, so the free end moves inside an elliptic cone; twist about `axis` of up to
// `twistSpan` degrees either way.
class ConeTwistJoint final : public Joint {
public:
    Vector3 swingAxis{0, 1.0f, 0};
    float swingSpan1 = 45.0f;
    float swingSpan2 = 45.0f;
    float twistSpan = 20.0f;
    void VisitFields(FieldVisitor& v) override;
};

// Turning about `axis` only, between `lowerLimit` and `upperLimit` degrees from the rest pose when
// `useLimits`.
class HingeJoint final : public Joint {
public:
    bool useLimits = true;
    float lowerLimit = -90.0f;
    float upperLimit = 90.0f;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
