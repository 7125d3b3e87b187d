// Registers the physics effects of the level (Ragdoll, Shatter, ObjectShatter, RotateArbitrary, and the
// physics sample's driver) with the engine's physics components they are built on, and lets mesh colliders
// build their hulls from the mesh an object shows.
#pragma once

namespace Pelorin {

void RegisterPhysicsEffectComponents();

}  // namespace Pelorin
