// Where the sources' voices go. The engine keeps every voice's timeline itself (when it starts, how long it
// lasts, whether it is playing) on the World's real-time clock, the same whatever the device; a device only
// makes the voices heard. Two devices: the speakers (SDL_mixer channels) and the silent device, which the
// tests, headless runs and machines without audio use: it hears nothing, and since the timeline is the
// engine's, lengths, delays and is-playing behave exactly as with sound. One device serves the process.
// Depends on engine/core and AudioClip.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Status.h"

namespace engine {

using VoiceId = std::uint64_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts a voice: `clip` at `pitch` (already within the clip's pitch range), `offsetSeconds` into its
    // pitched timeline, at `volume` (0 to 1). A looping voice started part-way plays to the clip's end and
    // then repeats the whole clip.
    virtual void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float pitch, float volume,
                       double offsetSeconds, bool loop) = 0;
    // Ends a voice at once; an unknown or finished one is ignored.
    virtual void Stop(VoiceId id) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    // Once per frame.
    virtual void Pump() {}
    virtual bool Audible() const = 0;

    // The process's device: the silent one until the speakers are chosen.
    static AudioDevice& Current();
    // Switches to the speakers; when the machine has none the device stays silent and the failure says why.
    static Status UseSpeakers();
    static void UseSilence();
};

}  // namespace engine
