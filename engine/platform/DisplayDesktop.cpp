/*
 * Checks only that either variable exists; no connection is tried.
 */
#include <cstdlib>

#include "engine/platform/Display.h"

namespace engine::platform {

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace engine::platform
