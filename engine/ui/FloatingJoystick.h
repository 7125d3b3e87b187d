// An on-screen joystick that appears where a touch begins inside its area and follows the drag. It sits on
// the area's element, which needs a raycast-target graphic (a transparent image will do) so that touches
// land on it; a background and a handle, child elements set in the editor, show where it is. Direction() is
// the drag's offset from where the touch began, divided by the handle range and kept inside the unit circle:
// each axis in [-1, 1], and exactly (0, 0) whenever no touch holds it, including after the touch ends and
// while the component is switched off. Switching it off lets go of the touch; switching it on again waits for
// a new touch. Depends on PointerTarget.h and UIRect.h.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UIRect.h"

namespace engine {

class FloatingJoystick final : public PointerTarget {
public:
    // Editor-set.
    Ref<UIRect> background;      // shown at the touch point while held, hidden at rest
    Ref<UIRect> handle;          // follows the drag, at most the handle range from the background's pivot
    float handleRange = 100.0f;  // in the area's layout units; the offset that gives full deflection
    float deadZone = 0.0f;       // fraction of the range below which the direction stays (0, 0)

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void Start() override;
    void OnDisable() override;

    // The component's switch, as Component::SetEnabled, and a `joystick` trace line every time game code
    // sets it through the joystick (even to the value it has), so a play shows when steering was off.
    void SetEnabled(bool enabled);

    Vector2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    // A touch holds the joystick.
    bool IsHeld() const { return _held && IsActiveAndEnabled(); }

    void OnPointerDown(const PointerEvent& ev) override;
    void OnDrag(const PointerEvent& ev) override;
    void OnPointerUp(const PointerEvent& ev) override;

private:
    float Range() const { return handleRange > 0.0f ? handleRange : 1.0f; }
    void Follow(Vector2 screen);
    void Release();

    bool _held = false;
    int _fingerId = 0;
    Vector2 _centre{0.0f};  // where the touch began, in the area's local space
    Vector2 _direction{0.0f};
};

}  // namespace engine
