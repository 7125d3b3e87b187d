/*
 * Adds the icon's spin and fade to the layer's own fade, keeping one tween for each so that Show
 * and Hide can be called in the middle of a fade.
 */
#include "game/scenes/LoadingShield.h"

#include <utility>

namespace Pelorin {

void LoadingShield::Awake() {
    if (!icon) return;  // Show and Hide say so
    rotateTween = engine::Tween::RotateBy(icon->transform(), {0.0f, 0.0f, 360.0f}, 1.0f)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart)
                      .SetOwner(*this);
    rotateTween.Pause();
}

void LoadingShield::Show(bool loadingAnimationEnabled, float opacity, std::function<void()> onComplete) {
    SceneShield::Show(opacity, std::move(onComplete));
    if (icon) icon->gameObject().SetActive(loadingAnimationEnabled);
    if (!loadingAnimationEnabled) return;
    rotateTween.Restart();
    // A fade-out still under way would pause the spin on completing, so it is killed before the
    // fade-in takes its place.
    StopIconTween();
    iconTween = FadeTo(icon, "icon", 1.0f);
}

void LoadingShield::Hide() {
    SceneShield::Hide();
    StopIconTween();
    iconTween = FadeTo(icon, "icon", 0.0f);
    iconTween.OnComplete([this] { rotateTween.Pause(); });
}

void LoadingShield::StopIconTween() {
    iconTween.Kill();
    iconTween = {};
}

}  // namespace Pelorin
