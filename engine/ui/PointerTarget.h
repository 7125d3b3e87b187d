// Base of the elements that react to touches (buttons, the joystick). The event system finds the topmost
// raycast-target graphic under a touch and hands the touch to the nearest enabled PointerTarget on that
// graphic's object or its ancestors; that target then gets every event of the touch until it ends.
// Depends on engine/core.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

struct PointerEvent {
    int fingerId = 0;
    Vector2 position{0.0f};       // screen pixels, origin bottom-left
    Vector2 delta{0.0f};          // since the last frame
    Vector2 pressPosition{0.0f};  // where the touch began
    GameObject* hit = nullptr;    // the object of the topmost graphic under the touch now, if any
};

class PointerTarget : public Component {
public:
    // A touch began over this element.
    virtual void OnPointerDown(const PointerEvent&) {}
    // The touch that began over this element moved (wherever it is now).
    virtual void OnDrag(const PointerEvent&) {}
    // That touch ended or was cancelled.
    virtual void OnPointerUp(const PointerEvent&) {}
    // That touch ended (not cancelled) over this same element; comes after OnPointerUp.
    virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace engine
