// The mixer's decoding of a sound file's bytes (WAV, OGG and whatever else SDL_mixer recognises): any input
// gives samples in the mixing format (a whole number of stereo frames) or a failure with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/audio/Mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto samples = engine::Mixer::Decode(bytes, "fuzz input");
    if (samples && samples.Value().size() % engine::AudioClip::Channels != 0) std::abort();
    if (!samples && samples.Error().empty()) std::abort();
    return 0;
}
