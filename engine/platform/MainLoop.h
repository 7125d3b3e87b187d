// The program's frame loop as the platform wants it run. The desktop calls the frame function again and
// again; a browser owns the loop itself and calls it once per animation frame, so there it must never block,
// and the frames are paced by the browser, not by the program. Depends on nothing.
#pragma once

#include <functional>

namespace engine::platform {

// Calls `frame` until it returns false. On the desktop it then returns. In a browser it hands `frame` to the
// browser and does not return to its caller, whose stack (and every object on it) stays as it is while the
// frames run; when `frame` returns false the browser stops calling it.
void RunMainLoop(std::function<bool()> frame);

// True where the host calls frames at the display's rate (a browser): the program must neither sleep between
// frames nor wait for events then.
bool FramesPacedByHost();

}  // namespace engine::platform
