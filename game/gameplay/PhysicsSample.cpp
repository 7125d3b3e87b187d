/*
 * Waits in Update until `delay` seconds of game time have passed since Start, then fires both
 * effects in a single frame.
 */
#include "game/gameplay/PhysicsSample.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Pelorin {

void PhysicsSample::VisitFields(engine::FieldVisitor& v) {
    v("ragdoll", ragdoll);
    v("pusher", pusher);
    v("crate", crate);
    v("breaker", breaker);
    v("delay", delay);
}

void PhysicsSample::Start() {
    _startTime = engine::Time::GameTime();
}

void PhysicsSample::Update() {
    if (_done || engine::Time::GameTime() - _startTime < delay) return;
    _done = true;
    if (ragdoll && pusher) {
        const engine::Vector3 figure = ragdoll->transform().Position();
        // With the pusher one unit behind on z at equal height, (0, 0, 1) plus up normalises to
        // about (0, 0.71, 0.71).
        ragdoll->Active(engine::Normalize(figure - pusher->Position() + engine::Vec3::Up));
    }
    if (crate && breaker) crate->ActiveShatterObj(*breaker);
}

}  // namespace Pelorin
