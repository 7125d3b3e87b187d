/*
 * Gathers the rigid bodies below it in Awake, gives each an impulse in Explosion, and leaves the
 * clean-up to a timed sequence hosted on this component.
 */
#include "game/gameplay/Shatter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"

namespace Pelorin {

void Shatter::VisitFields(engine::FieldVisitor& v) {
    v("minForce", minForce);
    v("maxForce", maxForce);
}

void Shatter::Awake() {
    ribs.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>())
        ribs.emplace_back(body);
}

void Shatter::Explosion(engine::Transform& actor) {
    const engine::Vector3 from = actor.Position();
    for (const auto& ref : ribs) {
        engine::Rigidbody* piece = ref.Get();
        if (!piece) continue;
        // A piece one unit away along x at equal height flies along about (0.71, 0.71, 0). The
        // added up also gives a piece exactly at the actor's position a direction, straight up.
        const engine::Vector3 direction =
            engine::Normalize(piece->transform().Position() - from + engine::Vec3::Up);
        force = engine::Random::Range(minForce, maxForce);
        piece->AddForce(direction * force, engine::ForceMode::Impulse);
    }
    if (engine::Trace::On()) engine::Trace::Event("shatter").Object("object", gameObject());
    engine::StartSequence(*this, HiddenAll());
}

engine::Sequence Shatter::HiddenAll() {
    co_await engine::WaitForSeconds{CollideSeconds};
    // The references are tested again because a piece may have gone during the wait.
    for (const auto& ref : ribs)
        if (engine::Rigidbody* piece = ref.Get())
            if (auto* collider = piece->GetComponent<engine::MeshCollider>()) collider->SetEnabled(false);
    co_await engine::WaitForSeconds{VanishSeconds};
    // Without a parent nothing is destroyed, and the pieces stay in the scene.
    if (engine::Transform* parent = transform().Parent()) engine::Destroy(parent->gameObject());
}

}  // namespace Pelorin
