// Plays a sound effect whenever the button on the same object is clicked (the click sound by default).
// Depends on engine/ui's Button and SoundManager.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/audio/SoundKeys.h"

namespace Pelorin {

class ButtonSound : public engine::Component {
public:
    // Editor-set.
    std::string key{SoundKeys::ButtonClick};

    void VisitFields(engine::FieldVisitor& v) override { v("key", key); }
    void Awake() override;
};

}  // namespace Pelorin
