// Base of the task stations (the artist's easel, the chef's diners, the doctor's patient, the workshop and
// the boxer): the place on the track where the character does its job. A station stays switched off until
// the gate linked to it is run through. Here are the fields every station shares; each kind of station adds
// its own reaction to the character's contact. Depends on engine/physics (the thrown items).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Pelorin {

class TaskJob : public engine::Component {
public:
    // Editor-set.
    std::vector<engine::Ref<engine::Rigidbody>> itemsRib;  // loose items the failure reaction throws
    float force = 100.0f;                                  // strength of each item's throw

    void VisitFields(engine::FieldVisitor& v) override {
        v("itemsRib", itemsRib);
        v("force", force);
    }
};

}  // namespace Pelorin
