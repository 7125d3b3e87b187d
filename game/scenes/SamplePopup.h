// Root of the sample popups: the back key and the close button close the topmost popup; the optional open
// button stacks another popup on top of this one.
#pragma once

#include "engine/ui/Button.h"
#include "game/scenes/Popup.h"

namespace Pelorin {

class SamplePopup : public Popup {
public:
    // Set in the scene editor; the buttons may be absent.
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> openButton;
    SceneID openPopup = SceneID::END;  // the popup the open button stacks; END: none

    void Awake() override;
    void OnBackButtonPressed() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Pelorin
