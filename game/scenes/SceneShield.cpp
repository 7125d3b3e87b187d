#include "game/scenes/SceneShield.h"

#include <utility>

#include "engine/core/Log.h"

namespace Pelorin {

void SceneShield::Awake() {
    if (image) image->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

engine::Tween SceneShield::FadeTo(const engine::Ref<engine::Image>& target, const char* field, float alpha) {
    if (target) return engine::Tween::Fade(*target, alpha, FadeDuration).SetOwner(*this);
    engine::Log::Warning("[scenes] ", TypeName(), " on '", gameObject().Name(), "' has no '", field,
                         "' image to fade; set it in the scene");
    return engine::Tween::DelayedCall(FadeDuration, {}).SetOwner(*this);
}

void SceneShield::Show(float opacity, std::function<void()> onComplete) {
    StopTween();  // a pending deactivation by Hide goes with it
    gameObject().SetActive(true);
    tween = FadeTo(image, "image", opacity);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void SceneShield::Hide() {
    StopTween();  // a pending onComplete of Show goes with it
    tween = FadeTo(image, "image", 0.0f);
    // The tween is owned by this shield, so this runs only while the shield exists.
    tween.OnComplete([this] { gameObject().SetActive(false); });
}

void SceneShield::StopTween() {
    tween.Kill();
    tween = {};
}

}  // namespace Pelorin
