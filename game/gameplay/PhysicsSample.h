// Drives the physics sample scene: after `delay` seconds it lets the figure loose with a push away from
// `pusher` (as a station does) and breaks the crate from `breaker`, once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/gameplay/ObjectShatter.h"
#include "game/gameplay/Ragdoll.h"

namespace Pelorin {

class PhysicsSample : public engine::Component {
public:
    // Editor-set; any may be absent.
    engine::Ref<Ragdoll> ragdoll;
    engine::Ref<engine::Transform> pusher;
    engine::Ref<ObjectShatter> crate;
    engine::Ref<engine::Transform> breaker;
    float delay = 1.0f;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    double _startTime = 0.0;
    bool _done = false;
};

}  // namespace Pelorin
