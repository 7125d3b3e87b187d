#include "game/gameplay/Gameplay.h"

#include "game/scenes/SceneManager.h"

namespace Pelorin {

void Gameplay::Awake() {
    Publish(*this);
    if (SceneManager* manager = SceneManager::Instance()) {
        manager->HideLoading();
        manager->HideSplash();
    }
}

void Gameplay::OnDestroy() {
    // At once, so the components that go with it in this frame no longer find it.
    Withdraw(*this);
}

}  // namespace Pelorin
