/*
 * Gives scene roots their defaults: the request's data and the back key are ignored, and both
 * animations report their end to the scene manager at once.
 */
#include "game/scenes/SceneBase.h"

#include "game/scenes/SceneManager.h"

namespace Pelorin {

void SceneBase::Init(const std::any&) {}

void SceneBase::OnBackButtonPressed() {}

void SceneBase::AnimateIn() {
    if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedIn(this);
}

void SceneBase::AnimateOut() {
    if (SceneManager* manager = SceneManager::Instance()) manager->OnSceneAnimatedOut(this);
}

}  // namespace Pelorin
