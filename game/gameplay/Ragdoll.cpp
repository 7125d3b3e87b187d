/*
 * Switches a set of bodies between kinematic and dynamic, with their colliders following. Awake
 * gathers the bodies and holds them still, Active releases them, and Update then watches the first
 * one until it drops low enough to end the fall.
 */
#include "game/gameplay/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"

namespace Pelorin {

namespace {
void TraceAction(const engine::GameObject& figure, const char* action) {
    if (engine::Trace::On()) engine::Trace::Event("ragdoll").Object("object", figure).Str("action", action);
}
}  // namespace

void Ragdoll::VisitFields(engine::FieldVisitor& v) {
    v("HipTransform", HipTransform);
    v("hip", hip);
    v("force", force);
}

void Ragdoll::Awake() {
    rigidbodies.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>())
        rigidbodies.emplace_back(body);
    // Comes after the gathering, since DeActive works through that list.
    DeActive();
}

void Ragdoll::DeActive() {
    for (const auto& ref : rigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        body->SetIsKinematic(true);
        if (auto* collider = body->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    }
}

void Ragdoll::Active(const engine::Vector3& direction) {
    for (const auto& ref : rigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        body->SetIsKinematic(false);
        if (auto* collider = body->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    }
    // The push follows the loop so that the hip, if it is in the list, is already dynamic when the
    // impulse arrives.
    if (hip) hip->AddForce(direction * force, engine::ForceMode::Impulse);
    TraceAction(gameObject(), "active");
}

void Ragdoll::Update() {
    if (falled || rigidbodies.empty()) return;
    engine::Rigidbody* first = rigidbodies.front().Get();
    // A kinematic first body means the figure has not been let loose, so a low starting height
    // does not count as a fall.
    if (!first || first->isKinematic) return;
    // A height of exactly 0.2 is not yet fallen, and the negated test makes a NaN height wait too.
    if (!(first->transform().Position().y < RestHeight)) return;
    for (const auto& ref : rigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        if (auto* collider = body->GetComponent<engine::Collider>()) collider->SetEnabled(false);
        body->SetUseGravity(false);
    }
    falled = true;
    TraceAction(gameObject(), "falled");
}

}  // namespace Pelorin
