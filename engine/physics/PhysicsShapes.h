// Internal to engine/physics: Bullet shapes for colliders and constraints for joints, from their fields.
#pragma once

#include <memory>

#include "engine/physics/PhysicsState.h"

namespace engine {

class Collider;
class Joint;

// The collider's shape at the object's world scale; nullptr (with an error in the log) when it has none,
// as a mesh collider without points.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, const Vector3& scale);
// The joint's pivot and axes in world space, from its object's placement now.
btTransform JointFrame(const Joint& joint);
std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a, btRigidBody& b,
                                                  const btTransform& frameA, const btTransform& frameB);

}  // namespace engine
