/*
 * Checks the fields of the collider components and passes their changes on to the physics world.
 * Enabling, disabling or validating a collider rebuilds its whole object through
 * PhysicsWorld::Refresh, because a solid collider may be one child of its body's compound shape
 * and cannot be swapped alone. The Bullet side sits in _state, which PhysicsWorld fills; here it
 * is only read.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Shared by all mesh colliders and null until SetMeshSource is called; until then a collider
// without vertices has no hull points.
MeshCollider::MeshSource s_meshSource = nullptr;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool FiniteSize(const Vector3& v) {
    return Finite(v) && v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f;
}
bool FiniteLength(float f) {
    return std::isfinite(f) && f >= 0.0f;
}

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::VisitFields(FieldVisitor& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    if (v.Checks() && !Finite(center)) v.Invalid("center", "three finite numbers");
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Refresh(gameObject());
}

void Collider::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->Refresh(gameObject());
}

// An inactive collider needs no rebuild here: OnEnable does one later with the fields as they are
// then.
void Collider::OnValidate() {
    if (IsActiveAndEnabled()) PhysicsWorld::Get().Refresh(gameObject());
}

// Looks on this object only, so a collider that follows a body further up the hierarchy gets
// nullptr here.
Rigidbody* Collider::AttachedRigidbody() const {
    for (Rigidbody* rb : gameObject().GetComponents<Rigidbody>())
        if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider::InWorld() const {
    return _state && _state->inWorld;
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    VisitInherited<Collider>(*this, v);
    v("size", size);
    if (v.Checks() && !FiniteSize(size)) v.Invalid("size", "three finite sizes of 0 or more");
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    VisitInherited<Collider>(*this, v);
    v("radius", radius);
    if (v.Checks() && !FiniteLength(radius)) v.Invalid("radius", "a finite radius of 0 or more");
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    VisitInherited<Collider>(*this, v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
    if (!v.Checks()) return;
    if (!FiniteLength(radius)) v.Invalid("radius", "a finite radius of 0 or more");
    if (!FiniteLength(height)) v.Invalid("height", "a finite height of 0 or more");
    if (direction < 0 || direction > 2) v.Invalid("direction", "0 (x), 1 (y) or 2 (z)");
}

void MeshCollider::VisitFields(FieldVisitor& v) {
    VisitInherited<Collider>(*this, v);
    v("vertices", vertices);
    if (!v.Checks()) return;
    // Stops at the first bad point, so a long list gives one message.
    for (const Vector3& p : vertices)
        if (!Finite(p)) {
            v.Invalid("vertices", "points of three finite numbers each");
            return;
        }
    // One to three points enclose no volume. Without vertices the hull depends on the mesh source,
    // and an empty answer from there is what the second test catches.
    if (!vertices.empty() && vertices.size() < 4)
        v.Invalid("vertices", "at least 4 points around the hull's volume");
    else if (HullPoints().empty())
        v.Invalid("vertices", "points of a convex hull, or a mesh on the object to build it from");
}

void MeshCollider::SetMeshSource(MeshSource source) {
    s_meshSource = source;
}

std::vector<Vector3> MeshCollider::HullPoints() const {
    if (!vertices.empty() || !s_meshSource) return vertices;
    return s_meshSource(gameObject());
}

}  // namespace engine
