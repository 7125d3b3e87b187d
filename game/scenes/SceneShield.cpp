#include "game/scenes/SceneShield.h"

namespace Pelorin {

void SceneShield::Show(float, std::function<void()> onComplete) {
    gameObject().SetActive(true);
    if (onComplete) onComplete();
}

void SceneShield::Hide() { gameObject().SetActive(false); }

void LoadingShield::Show(bool, float opacity, std::function<void()> onComplete) {
    SceneShield::Show(opacity, std::move(onComplete));
}

void LoadingShield::Hide() { SceneShield::Hide(); }

}  // namespace Pelorin
