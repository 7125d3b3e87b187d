/*
 * Averages the frame rate over windows of counted frames and refreshes the label as each window
 * closes.
 */
#include "game/devtools/FPS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/devtools/FloatText.h"

namespace Pelorin {

void FPS::VisitFields(engine::FieldVisitor& v) {
    v("fpsText", fpsText);
}

void FPS::Update() {
    const float now = static_cast<float>(engine::Time::RealTimeSinceStart());
    const float duration = now - time;
    time = now;
    // `time` has already moved on, so a 0.5 s stall is dropped whole and the next frame is
    // measured afresh.
    if (duration > LongestFrame) return;
    seconds += duration;
    ++frames;
    if (seconds < Window) return;
    _rate = static_cast<float>(frames) / seconds;
    if (engine::Text* text = fpsText.Get()) text->text = FloatText(_rate);
    seconds = 0.0f;
    frames = 0;
}

}  // namespace Pelorin
