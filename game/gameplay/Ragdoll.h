// A figure that is animated until it is let loose: then its bodies fall free, pushed at the hip, and once the
// first body has come down below the rest height the figure stops colliding and falling for good.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

namespace Pelorin {

class Ragdoll : public engine::Component {
public:
    // Height below which the first body counts as fallen.
    static constexpr float RestHeight = 0.2f;

    // Set once the figure has come down below RestHeight; never cleared.
    bool falled = false;
    // Editor-set. The figure's hip; nothing here reads it.
    engine::Ref<engine::Transform> HipTransform;
    // Every body on this object and its active descendants, in hierarchy order, taken when created.
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    // Editor-set: the body that takes the push, and its strength.
    engine::Ref<engine::Rigidbody> hip;
    float force = 100.0f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Lets the figure loose: every body dynamic with its collider on, then one impulse direction * force at
    // the hip.
    void Active(const engine::Vector3& direction);
    // Every body kinematic with its collider off, so that the animation drives the figure.
    void DeActive();
};

}  // namespace Pelorin
