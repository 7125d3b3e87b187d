// Root of the sample scene: a full-screen scene with two buttons that open the sample popups, one that flies
// in and one that pops up, to try scenes, stacked popups and their animations.
#pragma once

#include "engine/ui/Button.h"
#include "game/scenes/SceneBase.h"

namespace Pelorin {

class SampleScene : public Scene {
public:
    // Set in the scene editor; either may be absent.
    engine::Ref<engine::Button> flyingPopupButton;
    engine::Ref<engine::Button> poppingPopupButton;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Pelorin
