// A popup that flies in along a squared curve: fast at the start, soft on landing; flying out runs the same
// curve backwards. Its own per-frame step moves `target` on the smoothed frame time while a flight lasts,
// places it exactly at the flight's end in the last frame and only then reports to the scene manager. The
// component is enabled only during a flight.
#pragma once

#include "engine/math/Vector.h"
#include "game/scenes/PopupAnimation.h"

namespace Pelorin {

class PopupFlyingAnimation : public PopupAnimation {
public:
    // Set in the scene editor.
    engine::Ref<engine::Transform> target;  // the object the flight moves
    engine::Vector2 from{0.0f, 0.0f};  // local (x, y) at time 0: the start of a fly-in, the end of a fly-out
    engine::Vector2 to{0.0f, 0.0f};    // local (x, y) at time `duration`: the resting place
    float duration = 0.5f;             // seconds of one flight

    // The flight in progress: its position on the time line (forwards in, backwards out), +1 in, -1 out
    // (0 before the first flight), and where on the time line the flight ends.
    float time = 0.0f;
    float direction = 0.0f;
    float targetTime = 0.0f;

    void AnimateIn() override;
    void AnimateOut() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Pelorin
