// Breaks an object when the character runs into it: the level's way of setting off an ObjectShatter (on
// this object or below it), with the character as the one that broke it. Its trigger collider, on this
// object, goes off then, so the object breaks once.
#pragma once

#include "engine/core/Component.h"

namespace Pelorin {

class ShatterOnTouch : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Pelorin
