/*
 * Connects the two buttons to requests for their popups through one helper, which skips a button
 * that is not set.
 */
#include "game/scenes/SampleScene.h"

#include "game/scenes/SceneManager.h"

namespace Pelorin {

namespace {
void OpenOnClick(const engine::Ref<engine::Button>& button, const engine::Object& owner, SceneID popup) {
    if (!button) return;
    // The id is captured by value, as the parameter is gone when the click comes; the listener is
    // bound to `owner`, here the scene root.
    button->OnClick().AddListener(owner, [popup] {
        if (SceneManager* manager = SceneManager::Instance()) manager->OpenPopup(popup);
    });
}
}  // namespace

void SampleScene::VisitFields(engine::FieldVisitor& v) {
    engine::VisitInherited<Scene>(*this, v);
    v("flyingPopupButton", flyingPopupButton);
    v("poppingPopupButton", poppingPopupButton);
}

void SampleScene::Awake() {
    OpenOnClick(flyingPopupButton, *this, SceneID::SamplePopupFlying);
    OpenOnClick(poppingPopupButton, *this, SceneID::SamplePopupPopping);
}

}  // namespace Pelorin
