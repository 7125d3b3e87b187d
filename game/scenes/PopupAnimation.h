// Base of the components that animate a popup in and out; by default they report the end at once.
#pragma once

#include "engine/core/GameObject.h"

namespace Pelorin {

class Popup;

class PopupAnimation : public engine::Component {
public:
    engine::Ref<Popup> popup;  // the popup to report to

    virtual void AnimateIn();
    virtual void AnimateOut();
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace Pelorin
