/*
 * Connects the popup's buttons and the back key to the scene manager, which queues the requests,
 * so a click returns before anything opens or closes.
 */
#include "game/scenes/SamplePopup.h"

#include "game/scenes/SceneManager.h"

namespace Pelorin {

void SamplePopup::VisitFields(engine::FieldVisitor& v) {
    engine::VisitInherited<Popup>(*this, v);
    v("closeButton", closeButton);
    v("openButton", openButton);
    v("openPopup", openPopup);
}

void SamplePopup::Awake() {
    if (closeButton)
        closeButton->OnClick().AddListener(*this, [] {
            if (SceneManager* manager = SceneManager::Instance()) manager->ClosePopup();
        });
    if (openButton)
        openButton->OnClick().AddListener(*this, [this] {
            // Read at the click rather than in Awake. END has no scene to load, so it is not sent
            // on as a request.
            if (openPopup == SceneID::END) return;
            if (SceneManager* manager = SceneManager::Instance()) manager->OpenPopup(openPopup);
        });
}

void SamplePopup::OnBackButtonPressed() {
    if (SceneManager* manager = SceneManager::Instance()) manager->ClosePopup();
}

}  // namespace Pelorin
