/*
 * Names SDL's "dummy" driver, which needs no sound hardware.
 */
#include "engine/platform/SilentAudio.h"

namespace engine::platform {

const char* SilentAudioDriver() { return "dummy"; }

}  // namespace engine::platform
