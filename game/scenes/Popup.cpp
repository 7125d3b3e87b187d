/*
 * Passes a popup's appearing and disappearing to its animation component when one is set, and
 * otherwise reports the end to the scene manager within the same call.
 */
#include "game/scenes/Popup.h"

#include "game/scenes/SceneManager.h"

namespace Pelorin {

void Popup::AnimateIn() {
    if (animation) {
        animation->AnimateIn();
        return;
    }
    if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedIn(this);
}

void Popup::AnimateOut() {
    if (animation) {
        animation->AnimateOut();
        return;
    }
    if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedOut(this);
}

}  // namespace Pelorin
