/*
 * Scales the popup's object with a tween and makes the base class's report only when the tween
 * completes, so the manager's request waits for the animation.
 */
#include "game/scenes/PopupPoppingAnimation.h"

#include "engine/tween/Tween.h"
#include "game/scenes/Popup.h"
#include "game/scenes/SceneManager.h"

namespace Pelorin {

void PopupPoppingAnimation::VisitFields(engine::FieldVisitor& v) {
    engine::VisitInherited<PopupAnimation>(*this, v);
    v("duration", duration);
}

void PopupPoppingAnimation::AnimateIn() {
    // Set outright, so a popup brought back at full size also grows from zero.
    transform().SetLocalScale(engine::Vector3(0.0f));
    // Owned by this component: once it is gone the report cannot reach a destroyed object.
    engine::Tween::Scale(transform(), 1.0f, duration)
        .SetEase(engine::Ease::OutBack)
        .SetOwner(*this)
        .OnComplete([this] { PopupAnimation::AnimateIn(); });
}

void PopupPoppingAnimation::AnimateOut() {
    // Shrinking starts from full size even if the popup was still growing.
    transform().SetLocalScale(engine::Vector3(1.0f));
    engine::Tween::Scale(transform(), 0.0f, duration)
        .SetEase(engine::Ease::InBack)
        .SetOwner(*this)
        .OnComplete([this] { PopupAnimation::AnimateOut(); });
}

}  // namespace Pelorin
