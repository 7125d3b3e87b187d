/*
 * Makes the gameplay physics components known to the engine's registry by name, and supplies the
 * point source for mesh colliders. That source looks at an object's MeshRenderer and reduces its
 * primitive mesh to distinct positions, kept in a cache shared by all objects.
 */
#include "game/gameplay/PhysicsEffectComponents.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/gameplay/ObjectShatter.h"
#include "game/gameplay/PhysicsSample.h"
#include "game/gameplay/Ragdoll.h"
#include "game/gameplay/RotateArbitrary.h"
#include "game/gameplay/Shatter.h"

namespace Pelorin {

namespace {

// The corners of the built-in mesh an object draws, each once: what a convex collider wraps.
std::vector<engine::Vector3> ShownMeshPoints(const engine::GameObject& object) {
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer) return {};
    static std::array<std::vector<engine::Vector3>, engine::PrimitiveMeshCount> cache;
    const int index = static_cast<int>(renderer->mesh);
    // The mesh value indexes the cache, so one outside the primitive range yields no points
    // instead of reading past the array.
    if (index < 0 || index >= engine::PrimitiveMeshCount) return {};
    std::vector<engine::Vector3>& points = cache[static_cast<std::size_t>(index)];
    if (points.empty()) {
        // Vertices that differ in other data but share a position collapse into one point: a box
        // built with four vertices per face would go from 24 to 8. The search is quadratic, but a
        // filled entry is reused by later calls.
        for (const engine::MeshVertex& v : engine::BuildPrimitiveMesh(renderer->mesh).vertices)
            if (std::find(points.begin(), points.end(), v.position) == points.end())
                points.push_back(v.position);
    }
    return points;
}

}  // namespace

void RegisterPhysicsEffectComponents() {
    using engine::ComponentRegistry;
    engine::RegisterPhysicsComponents();
    engine::MeshCollider::SetMeshSource(&ShownMeshPoints);
    ComponentRegistry::Register<Ragdoll>("Pelorin.Ragdoll");
    ComponentRegistry::Register<Shatter>("Pelorin.Shatter");
    ComponentRegistry::Register<ObjectShatter>("Pelorin.ObjectShatter");
    ComponentRegistry::Register<RotateArbitrary>("Pelorin.RotateArbitrary");
    ComponentRegistry::Register<PhysicsSample>("Pelorin.PhysicsSample");
}

}  // namespace Pelorin
