// Base of every visible user-interface element: a colour with alpha and whether touches can land on it.
// Fades tween the alpha. Only graphics that are raycast targets stop touches, whatever their alpha: a
// transparent full-screen image still blocks what lies beneath it. Depends on engine/core.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Graphic : public Component {
public:
    // Editor-set.
    Color color = Color::White();
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& v) override {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
};

}  // namespace engine
