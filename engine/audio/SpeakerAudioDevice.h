// The device that plays voices on the speakers through the mixer's channels, a pitched voice from its clip's
// resampled samples. Depends on AudioDevice.h and Mixer.h.
#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SpeakerAudioDevice final : public AudioDevice {
public:
    ~SpeakerAudioDevice() override;

    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float pitch, float volume,
               double offsetSeconds, bool loop) override;
    void Stop(VoiceId id) override;
    void SetVolume(VoiceId id, float volume) override;
    // Lets go of finished voices' samples, and turns a looping voice that was started part-way into the whole
    // clip repeating once its first pass has ended.
    void Pump() override;
    bool Audible() const override { return true; }

private:
    struct Voice {
        VoiceId id;
        int channel;
        std::shared_ptr<const AudioSamples> samples;  // kept while the channel may read them
        float volume;
        bool loopAfter;
    };
    // Drops the records of other voices on `channel`: the mixer gave it out again, so theirs has ended.
    void Claim(int channel, VoiceId by);

    std::vector<Voice> _voices;
};

}  // namespace engine
