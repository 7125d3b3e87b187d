// A popup that pops up: its object scales from nothing to full size with a back-out ease (past full size,
// then settling) and shrinks away with a back-in ease (swelling slightly first). Each scale is a tween whose
// completion reports to the scene manager; the handle is not kept and a running scale is not stopped.
#pragma once

#include "game/scenes/PopupAnimation.h"

namespace Pelorin {

class PopupPoppingAnimation : public PopupAnimation {
public:
    // Set in the scene editor: seconds of one scale.
    float duration = 0.3f;

    void AnimateIn() override;
    void AnimateOut() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Pelorin
