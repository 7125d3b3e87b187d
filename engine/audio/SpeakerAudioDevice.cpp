/*
 * Each voice is a record tying an id to a mixer channel and to the samples that channel reads.
 * Start adds records, Stop and the destructor halt the channels, and Pump must be called regularly
 * to drop finished voices and restart loops that began part-way. Channels get reused, so a newly
 * given channel goes through Claim.
 */
#include "engine/audio/SpeakerAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine {

SpeakerAudioDevice::~SpeakerAudioDevice() {
    // Halted here because the samples are released with _voices, right after this body.
    for (const Voice& v : _voices)
        Mixer::Halt(v.channel);
}

void SpeakerAudioDevice::Claim(int channel, VoiceId by) {
    std::erase_if(_voices, [&](const Voice& v) { return v.channel == channel && v.id != by; });
}

void SpeakerAudioDevice::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, float pitch,
                               float volume, double offsetSeconds, bool loop) {
    std::shared_ptr<const AudioSamples> samples = clip->SamplesAt(pitch);
    const std::size_t frames = samples->size() / AudioClip::Channels;
    if (frames == 0) return;
    // A negative offset is clamped before the cast to an unsigned type.
    auto offset = static_cast<std::size_t>(std::max(0.0, offsetSeconds) * AudioClip::SampleRate);
    // With 1000 frames, offset 2300 becomes 300: frames 300 to 999 play once, then Pump repeats
    // the whole clip.
    if (loop) offset %= frames;
    if (offset >= frames) return;  // a voice that would already be over
    const bool partWay = offset > 0;
    const int channel = Mixer::Play(*samples, offset, loop && !partWay ? -1 : 0, volume);
    if (channel < 0) return;  // every channel busy: this voice is not heard
    Claim(channel, id);
    _voices.push_back({id, channel, std::move(samples), volume, loop && partWay});
}

void SpeakerAudioDevice::Stop(VoiceId id) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id; });
    if (it == _voices.end()) return;
    Mixer::Halt(it->channel);
    _voices.erase(it);
}

void SpeakerAudioDevice::SetVolume(VoiceId id, float volume) {
    for (Voice& v : _voices)
        if (v.id == id) {
            v.volume = volume;
            Mixer::SetVolume(v.channel, volume);
        }
}

void SpeakerAudioDevice::Pump() {
    for (std::size_t i = 0; i < _voices.size();) {
        Voice& v = _voices[i];
        if (Mixer::Playing(v.channel)) {
            ++i;
            continue;
        }
        if (!v.loopAfter) {
            _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        v.loopAfter = false;
        v.channel = Mixer::Play(*v.samples, 0, -1, v.volume);
        // With no channel free the loop ends here; it is not tried again.
        if (v.channel < 0) {
            _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Claim(v.channel, v.id);
        i = 0;  // Claim may have removed records before this one
    }
}

}  // namespace engine
