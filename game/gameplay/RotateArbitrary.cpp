/*
 * Adds to the local Euler angles each frame: 90 degrees per second over 0.02 s adds 1.8.
 */
#include "game/gameplay/RotateArbitrary.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Pelorin {

void RotateArbitrary::Update() {
    engine::Transform& t = transform();
    t.SetLocalEulerAngles(t.LocalEulerAngles() + speed * engine::Time::SmoothDeltaTime());
}

}  // namespace Pelorin
