// The device that hears nothing: voices are counted and forgotten. The engine's own timeline keeps time for
// them (see AudioDevice.h). Depends on AudioDevice.h.
#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentAudioDevice final : public AudioDevice {
public:
    void Start(VoiceId, const std::shared_ptr<const AudioClip>&, float, float, double, bool) override {
        ++_started;
    }
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    bool Audible() const override { return false; }

    // Voices started on this device since it was made.
    std::uint64_t Started() const { return _started; }

private:
    std::uint64_t _started = 0;
};

}  // namespace engine
