// Registers the physics component types under their scene-file names: "Physics.Rigidbody",
// "Physics.BoxCollider", "Physics.SphereCollider", "Physics.CapsuleCollider", "Physics.MeshCollider",
// "Physics.ConeTwistJoint", "Physics.HingeJoint". Call once at start-up, before scene files are read.
#pragma once

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
