// A popup root: it may hand its appearing and disappearing to a separate animation component.
#pragma once

#include "game/scenes/PopupAnimation.h"
#include "game/scenes/SceneBase.h"

namespace Pelorin {

class Popup : public SceneBase {
public:
    engine::Ref<PopupAnimation> animation;  // may be absent: the popup then reports at once

    void AnimateIn() override;
    void AnimateOut() override;
    void VisitFields(engine::FieldVisitor& v) override {
        engine::VisitInherited<SceneBase>(*this, v);
        v("animation", animation);
    }
};

}  // namespace Pelorin
