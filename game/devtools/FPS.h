// Developer aid: measures the frame rate over windows of about one second of real time and shows it in a
// text label. Frames longer than 0.2 s (a stall, a breakpoint) are left out. Placed (inactive) in the boot
// scene; dev.devtools=1 switches it on. Depends on engine/core and engine/ui.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Pelorin {

class FPS : public engine::Component {
public:
    static constexpr float LongestFrame = 0.2f;  // seconds; longer frames are not counted
    static constexpr float Window = 1.0f;        // seconds of counted frames per refresh

    // Editor-set; may be left empty (the count then goes on unseen).
    engine::Ref<engine::Text> fpsText;

    // The measuring state.
    float time = 0.0f;     // real time since start at the previous frame
    float seconds = 0.0f;  // counted frame time in this window
    int frames = 0;        // counted frames in this window

    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

    // The last rate shown (0 before the first window ends).
    float Rate() const { return _rate; }

private:
    float _rate = 0.0f;
};

}  // namespace Pelorin
