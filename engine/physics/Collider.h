// Colliders: the shapes of the physics world. A collider on an object with a Rigidbody is part of that body;
// one without a body on its object is static, or, below an object with a Rigidbody, moves with its transform
// (it then counts as having a body for trigger contacts). Sizes are in the object's local space, so they
// scale with its transform.
//
// Triggers. A collider with `isTrigger` takes no part in collisions; instead, once per entry of another
// collider into it (at least one of the two having a body, both enabled on active objects), every enabled
// component of both objects gets OnTriggerEnter with the other collider. Contacts are found after each fixed
// step and delivered after it in a stable order (by when the colliders joined the world). Disabling a
// collider or deactivating its object ends its contacts; touching again later is a new entry. A collider
// whose object awaits destruction takes no new contacts and leaves the physics world before the next step
// (even one in the same frame); its components go at the frame's end as usual. Depends on engine/core.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Editor-set (the component's own enabled switch is the collider's enabled flag).
    bool isTrigger = false;
    Vector3 center{0.0f};  // offset of the shape in the object's local space

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    // The body this collider is part of: the enabled Rigidbody on its own object, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    bool InWorld() const;

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderState> _state;
};

// A box; `size` is its full extent along the local axes.
class BoxCollider final : public Collider {
public:
    Vector3 size{1.0f};
    void VisitFields(FieldVisitor& v) override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    void VisitFields(FieldVisitor& v) override;
};

// A capsule along one local axis (`direction`: 0 x, 1 y, 2 z); `height` includes both end caps.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    std::int32_t direction = 1;
    void VisitFields(FieldVisitor& v) override;
};

// A convex hull around points in the object's local space: `vertices` when given, else the points of the
// object's mesh, found through the mesh source that the application installs (SetMeshSource).
class MeshCollider final : public Collider {
public:
    std::vector<Vector3> vertices;
    void VisitFields(FieldVisitor& v) override;

    // The points of the mesh an object shows (empty when it shows none). Physics knows nothing of drawing,
    // so whoever links both installs this.
    using MeshSource = std::vector<Vector3> (*)(const GameObject& object);
    static void SetMeshSource(MeshSource source);
    // `vertices`, or the object's mesh points when there are none.
    std::vector<Vector3> HullPoints() const;
};

}  // namespace engine
