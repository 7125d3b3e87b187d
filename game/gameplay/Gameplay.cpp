#include "game/gameplay/Gameplay.h"

#include "game/scenes/SceneManager.h"

namespace Pelorin {

Gameplay* Gameplay::Instance = nullptr;

void Gameplay::Awake() {
    Instance = this;
    if (SceneManager* manager = SceneManager::Instance()) {
        manager->HideLoading();
        manager->HideSplash();
    }
}

void Gameplay::OnDestroy() {
    // A later root may already have replaced this one.
    if (Instance == this) Instance = nullptr;
}

}  // namespace Pelorin
