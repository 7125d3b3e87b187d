// Steering: each frame the HUD joystick's horizontal direction shifts the character's model sideways. It sits
// on the model's object or one of its ancestors; the vertical direction is never used.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/gameplay/PlayerModel.h"

namespace Pelorin {

class Movement : public engine::Component {
public:
    // Editor-set: the HUD's joystick.
    engine::Ref<engine::FloatingJoystick> joystick;
    // Found on this object or its descendants when it is created.
    engine::Ref<PlayerModel> playerModel;

    void VisitFields(engine::FieldVisitor& v) override { v("joystick", joystick); }
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Pelorin
