/*
 * Supplies the closing report of a popup's animation, which derived animations call when their
 * motion is over; it passes on the linked popup, or null when the link is empty.
 */
#include "game/scenes/PopupAnimation.h"

#include "game/scenes/Popup.h"
#include "game/scenes/SceneManager.h"

namespace Pelorin {

void PopupAnimation::AnimateIn() {
    if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedIn(popup.Get());
}

void PopupAnimation::AnimateOut() {
    if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedOut(popup.Get());
}

void PopupAnimation::VisitFields(engine::FieldVisitor& v) {
    v("popup", popup);
}

}  // namespace Pelorin
