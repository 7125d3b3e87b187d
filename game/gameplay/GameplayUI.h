// The gameplay HUD: the tap-to-play caption (hidden for the whole play, since the run starts by itself), the
// floating joystick that steers the character, and the restart button. Depends on engine/ui.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneInstance.h"

namespace Pelorin {

// GameplayUI::Instance(): the HUD of the gameplay scene opened last; null once its object is gone.
class GameplayUI : public engine::Component, public SceneInstance<GameplayUI> {
public:
    // Editor-set.
    engine::Ref<engine::Text> tapToPlayText;
    engine::Ref<engine::FloatingJoystick> joystick;
    engine::Ref<engine::Button> restartBtn;

    engine::FloatingJoystick* Joystick() const { return joystick.Get(); }

    // Shows the tap-to-play caption when `active`, hides it otherwise.
    void HiddenUI(bool active);
    // The restart button's click. A play has nothing to restart (the run never ends and a hit restarts it by
    // itself), so it does nothing; the shipped HUD keeps the button switched off.
    void OnRestartBtnClick() {}

    void VisitFields(engine::FieldVisitor& v) override {
        v("tapToPlayText", tapToPlayText);
        v("joystick", joystick);
        v("restartBtn", restartBtn);
    }
    void Awake() override;
};

}  // namespace Pelorin
