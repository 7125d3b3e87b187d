// An object that can break: it shows its intact variant until ActiveShatterObj swaps in the broken one and
// sets off the Shatter inside it. Its own collider (the one that noticed the blow) goes off when it breaks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Pelorin {

class ObjectShatter : public engine::Component {
public:
    // Editor-set.
    engine::Ref<engine::GameObject> beforeObj;  // the intact variant
    engine::Ref<engine::GameObject> afterObj;   // the broken variant, with a Shatter on it or below it

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

    // Breaks the object: `actor` is what broke it, and the pieces fly away from it.
    void ActiveShatterObj(engine::Transform& actor);
};

}  // namespace Pelorin
