// The World's part of audio: once per frame, after input and time, it starts the sounds whose delay is over,
// forgets finished ones and lets the device do its housekeeping. It knows the sources that have sounds, by
// weak reference. Depends on engine/core and AudioSource.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSource;

class AudioSystem final : public Subsystem {
public:
    static AudioSystem& Current();

    // A new voice id, unique in the process.
    static std::uint64_t NextVoiceId();
    // Sounds started on the device since the World was made.
    std::uint64_t VoicesStarted() const { return _started; }

    void Track(AudioSource& source);
    void CountStart() { ++_started; }

    void OnInput() override;
    void OnShutdown() override;

private:
    std::vector<Ref<AudioSource>> _sources;
    std::uint64_t _started = 0;
};

}  // namespace engine
