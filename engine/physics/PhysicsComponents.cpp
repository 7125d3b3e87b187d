/*
 * Binds each concrete physics component class to its scene-file name; the bases Collider and Joint
 * are left out, so a new kind of shape or joint needs a line of its own here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Physics.Rigidbody");
    ComponentRegistry::Register<BoxCollider>("Physics.BoxCollider");
    ComponentRegistry::Register<SphereCollider>("Physics.SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("Physics.CapsuleCollider");
    ComponentRegistry::Register<MeshCollider>("Physics.MeshCollider");
    ComponentRegistry::Register<ConeTwistJoint>("Physics.ConeTwistJoint");
    ComponentRegistry::Register<HingeJoint>("Physics.HingeJoint");
}

}  // namespace engine
