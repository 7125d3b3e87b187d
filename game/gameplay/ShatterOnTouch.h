// Breaks the object it sits on when the character runs into it: the level's way of setting off an
// ObjectShatter (on the same object, with the trigger collider that goes off when it breaks), with the
// character as the one that broke it.
#pragma once

#include "engine/core/Component.h"

namespace Pelorin {

class ShatterOnTouch : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Pelorin
