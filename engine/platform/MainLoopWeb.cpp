#include <emscripten.h>

#include <utility>

#include "engine/platform/MainLoop.h"

namespace engine::platform {

namespace {

std::function<bool()> s_frame;
bool s_firstFrameDone = false;

void BrowserFrame() {
    if (!s_frame()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!s_firstFrameDone) {
        s_firstFrameDone = true;
        // The page learns when the first frame is on screen (it stops its loading bar and can time the load).
        EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame']());
    }
}

}  // namespace

void RunMainLoop(std::function<bool()> frame) {
    s_frame = std::move(frame);
    // Rate 0: once per animation frame. Simulating an endless loop keeps the caller's stack alive.
    emscripten_set_main_loop(BrowserFrame, 0, 1);
}

bool FramesPacedByHost() { return true; }

}  // namespace engine::platform
