/*
 * Counts touches held on the button and fires its click signal only while it is interactable,
 * active and enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (interactable && IsActiveAndEnabled()) _onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    ++_pressCount;
}

void Button::OnPointerUp(const PointerEvent&) {
    if (_pressCount > 0) --_pressCount;
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace engine
