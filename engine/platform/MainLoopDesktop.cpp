/*
 * Runs the frame function back to back on the caller's thread until it returns false.
 */
#include "engine/platform/MainLoop.h"

namespace engine::platform {

void RunMainLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

bool FramesPacedByHost() { return false; }

}  // namespace engine::platform
