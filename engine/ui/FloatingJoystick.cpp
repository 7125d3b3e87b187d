/*
 * Turns one finger's drag into a direction vector and moves two elements to show it. A press fixes
 * the centre and the finger id, each drag recomputes the direction from that centre through
 * Follow, and Release returns everything to rest. Until then other fingers are ignored. Positions
 * arrive in screen coordinates, are measured in the area's local units and are mapped back to
 * place the handle.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

void FloatingJoystick::VisitFields(FieldVisitor& v) {
    v("background", background);
    v("handle", handle);
    v("handleRange", handleRange);
    v("deadZone", deadZone);
}

void FloatingJoystick::OnValidate() {
    // The negated comparison also catches NaN, which Range() likewise replaces with 1.
    if (!(handleRange > 0.0f))
        Log::Error("[ui] FloatingJoystick on '", gameObject().Path(), "': handleRange ", handleRange,
                   " must be above 0; 1 is used");
    if (deadZone < 0.0f || deadZone > 1.0f)
        Log::Error("[ui] FloatingJoystick on '", gameObject().Path(), "': deadZone ", deadZone,
                   " is a fraction of the range between 0 and 1; it is clamped");
}

void FloatingJoystick::Start() {
    // A touch may already hold it when Start comes (both in the first frame); then it stays shown.
    if (!_held) Release();
}

void FloatingJoystick::SetEnabled(bool enabled) {
    if (Trace::On()) Trace::Event("joystick").Bool("enabled", enabled);
    Component::SetEnabled(enabled);
}

void FloatingJoystick::OnDisable() {
    Release();
}

Vector2 FloatingJoystick::Direction() const {
    return IsHeld() ? _direction : Vector2{0.0f, 0.0f};
}

void FloatingJoystick::OnPointerDown(const PointerEvent& ev) {
    if (_held) return;  // one finger steers at a time
    // If the point cannot be mapped, the joystick stays free for another touch.
    if (!UIRect::PlacementOf(transform()).ScreenToLocal(ev.position, _centre)) return;
    _held = true;
    _fingerId = ev.fingerId;
    _direction = {0.0f, 0.0f};
    if (background) {
        background->gameObject().SetActive(true);
        UIRect::PlacePivotAt(background->transform(), ev.position);
    }
    // The offset is still zero here, so this only brings the handle under the finger.
    Follow(ev.position);
}

void FloatingJoystick::OnDrag(const PointerEvent& ev) {
    if (_held && ev.fingerId == _fingerId) Follow(ev.position);
}

void FloatingJoystick::OnPointerUp(const PointerEvent& ev) {
    if (_held && ev.fingerId == _fingerId) Release();
}

void FloatingJoystick::Follow(Vector2 screen) {
    const UIPlacement area = UIRect::PlacementOf(transform());
    Vector2 local;
    if (!area.ScreenToLocal(screen, local)) return;  // the area collapsed under the finger: keep the last
    const float range = Range();
    const Vector2 offset = local - _centre;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    Vector2 d{0.0f, 0.0f};
    // With range 100 and dead zone 0.2, offset (30, 40) has length 50 and gives (0.3, 0.4), while
    // (120, 160) has length 200 and gives (0.6, 0.8). A zero length never passes the test, so it
    // is never divided by.
    if (length / range > std::clamp(deadZone, 0.0f, 1.0f))
        d = length > range ? offset / length : offset / range;
    // Rounding in the division could leave an axis slightly beyond 1.
    _direction = {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
    if (handle) {
        const Vector2 shown = length > range ? _centre + offset * (range / length) : local;
        const Vector3 s = area.LocalToScreen(shown);
        UIRect::PlacePivotAt(handle->transform(), {s.x, s.y});
    }
}

void FloatingJoystick::Release() {
    _held = false;
    _direction = {0.0f, 0.0f};
    if (handle && background) {
        // Back to the middle of the background, ready for the next touch.
        const Vector3 c = background->Placement().LocalToScreen({0.0f, 0.0f});
        UIRect::PlacePivotAt(handle->transform(), {c.x, c.y});
    }
    if (background) background->gameObject().SetActive(false);
}

}  // namespace engine
