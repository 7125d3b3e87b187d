// Whether the program can show a window: on the desktop when a display server is named in the environment,
// in a browser always (the page's canvas). Depends on nothing.
#pragma once

namespace engine::platform {

bool HasDisplay();

}  // namespace engine::platform
