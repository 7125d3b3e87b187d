/*
 * Advances the tracked sources and then pumps the device, so voices started in a frame reach the
 * device before its housekeeping. A source is listed from its first sound until it is gone or has
 * no voices left.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem& AudioSystem::Current() {
    return World::Current().GetSubsystem<AudioSystem>();
}

std::uint64_t AudioSystem::NextVoiceId() {
    static std::uint64_t next = 0;
    return ++next;
}

void AudioSystem::Track(AudioSource& source) {
    // Add calls this for every sound, so without the check a source would be listed, and advanced,
    // several times a frame.
    for (const Ref<AudioSource>& s : _sources)
        if (s.Get() == &source) return;
    _sources.emplace_back(source);
}

void AudioSystem::OnInput() {
    const double now = Time::RealTimeSinceStart();
    std::erase_if(_sources, [&](const Ref<AudioSource>& s) { return !s || !s->Advance(now); });
    AudioDevice::Current().Pump();
}

void AudioSystem::OnShutdown() {
    for (const Ref<AudioSource>& s : _sources)
        if (s) s->Stop();
    _sources.clear();
}

}  // namespace engine
