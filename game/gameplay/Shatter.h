// The broken variant of an object: its pieces are blown away from what broke it, stop colliding 3 s later,
// and vanish with the whole object (the parent of this one) 3 s after that.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sequence/Sequence.h"

namespace Pelorin {

class Shatter : public engine::Component {
public:
    static constexpr float CollideSeconds = 3.0f;  // from the explosion until the pieces stop colliding
    static constexpr float VanishSeconds = 3.0f;   // from then until the object is destroyed

    // Every body on this object and its active descendants, in hierarchy order: the pieces.
    std::vector<engine::Ref<engine::Rigidbody>> ribs;
    // Editor-set bounds of the random impulse per piece (both inclusive).
    float minForce = 0.1f;
    float maxForce = 0.3f;
    // The strength drawn for the most recent piece.
    float force = 0.0f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

    // Pushes each piece away from `actor` (with one unit of up added before normalising) by a random
    // strength, then starts HiddenAll. A second call starts a second clean-up beside the first.
    void Explosion(engine::Transform& actor);
    engine::Sequence HiddenAll();
};

}  // namespace Pelorin
