#include "game/gameplay/Movement.h"

#include "engine/core/Log.h"

namespace Pelorin {

void Movement::Awake() {
    playerModel = GetComponentInChildren<PlayerModel>();
}

void Movement::Start() {
    // Said once, at the start: without these the character runs but cannot be steered.
    if (!joystick)
        engine::Log::Error("[gameplay] Movement on '", gameObject().Path(),
                           "': field 'joystick' is not set; expected the HUD's FloatingJoystick");
    if (!playerModel)
        engine::Log::Error("[gameplay] Movement on '", gameObject().Path(),
                           "': no PlayerModel on its object or below it");
}

void Movement::Update() {
    if (!joystick || !playerModel) return;
    const float x = joystick->Direction().x;
    if (x == 0.0f) return;
    playerModel->MoveTo(x);
}

}  // namespace Pelorin
