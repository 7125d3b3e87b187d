// Spins its object at a constant rate about its local axes, by the smoothed frame time.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Pelorin {

class RotateArbitrary : public engine::Component {
public:
    // Editor-set: degrees per second about the local x, y and z axes.
    engine::Vector3 speed{0.0f};

    void VisitFields(engine::FieldVisitor& v) override { v("speed", speed); }
    void Update() override;
};

}  // namespace Pelorin
