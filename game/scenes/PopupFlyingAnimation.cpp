#include "game/scenes/PopupFlyingAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/scenes/Popup.h"
#include "game/scenes/SceneManager.h"

namespace Pelorin {

void PopupFlyingAnimation::VisitFields(engine::FieldVisitor& v) {
    engine::VisitInherited<PopupAnimation>(*this, v);
    v("target", target);
    v("from", from);
    v("to", to);
    v("duration", duration);
    v("time", time);
    v("direction", direction);
    v("targetTime", targetTime);
}

void PopupFlyingAnimation::AnimateIn() {
    if (!target || !(duration > 0.0f)) {
        PopupAnimation::AnimateIn();  // nothing moves; the manager goes on in this call
        return;
    }
    transform().SetLocalPosition({from.x, from.y, 0.0f});
    time = 0.0f;
    direction = 1.0f;
    targetTime = duration;
    SetEnabled(true);
}

void PopupFlyingAnimation::AnimateOut() {
    if (!target || !(duration > 0.0f)) {
        PopupAnimation::AnimateOut();
        return;
    }
    transform().SetLocalPosition({to.x, to.y, 0.0f});
    time = duration;
    direction = -1.0f;
    targetTime = 0.0f;
    SetEnabled(true);
}

void PopupFlyingAnimation::Update() {
    // The smoothed frame time keeps one long frame from making the popup jump.
    time += engine::Time::SmoothDeltaTime() * direction;
    // Strictly past the end: a flight ends in the frame after the one that lands exactly on it.
    const bool ended = targetTime < direction * time;
    if (ended) time = targetTime;
    const float remaining = duration > 0.0f ? 1.0f - time / duration : 0.0f;
    const float k = std::clamp(remaining * remaining, 0.0f, 1.0f);
    if (target) target->SetLocalPosition({to.x + k * (from.x - to.x), to.y + k * (from.y - to.y), 0.0f});
    if (!ended) return;
    // Reported even when the target went away mid-flight, so that the manager's request does not wait for
    // ever.
    SetEnabled(false);
    if (direction > 0.0f)
        PopupAnimation::AnimateIn();
    else
        PopupAnimation::AnimateOut();
}

}  // namespace Pelorin
