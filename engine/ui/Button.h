// A button: listeners subscribe to its click, which a touch makes by beginning and ending over it (over a
// raycast-target graphic on the button's object or its children, with nothing above it). A button that is
// not interactable swallows the touch without clicking. Depends on PointerTarget.h and Signal.h.
#pragma once

#include "engine/ui/PointerTarget.h"
#include "engine/ui/Signal.h"

namespace engine {

class Button final : public PointerTarget {
public:
    // Editor-set.
    bool interactable = true;

    void VisitFields(FieldVisitor& v) override { v("interactable", interactable); }

    Signal<>& OnClick() { return _onClick; }
    // Clicks the button as a touch would: nothing when it is not interactable or not active and enabled.
    void Press();
    // A touch that began over the button is still down.
    bool IsPressed() const { return _pressCount > 0; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnDisable() override { _pressCount = 0; }

private:
    Signal<> _onClick;
    int _pressCount = 0;
};

}  // namespace engine
