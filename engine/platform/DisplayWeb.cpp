/*
 * Constant counterpart of the desktop check, reading no environment variables.
 */
#include "engine/platform/Display.h"

namespace engine::platform {

bool HasDisplay() { return true; }

}  // namespace engine::platform
