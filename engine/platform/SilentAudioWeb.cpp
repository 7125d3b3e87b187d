/*
 * Names the driver SDL provides for Emscripten builds.
 */
#include "engine/platform/SilentAudio.h"

namespace engine::platform {

const char* SilentAudioDriver() { return "emscripten"; }

}  // namespace engine::platform
