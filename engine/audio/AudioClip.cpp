/*
 * Turns resource files or raw samples into shared clips and makes the pitched buffers that are
 * played. Load resolves a name, reads the bytes and has the mixer decode them, handing back the
 * first failure it meets. SamplesAt clamps and rounds the pitch, then looks in the clip's own
 * small cache before it calls Resample.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::string resourceName, std::shared_ptr<const AudioSamples> samples)
    : _name(std::move(name)), _resourceName(std::move(resourceName)), _samples(std::move(samples)) {}

Result<std::shared_ptr<const AudioClip>> AudioClip::Load(std::string_view name) {
    Result<std::filesystem::path> path = Resources::Resolve(name, {".wav", ".ogg"});
    if (!path) return path.GetStatus();
    Result<std::string> bytes = ReadFile(path.Value());
    if (!bytes)
        return Status::Failure("resource '" + std::string(name) + "': " + bytes.Error(),
                               bytes.GetStatus().Code());
    Result<AudioSamples> samples = Mixer::Decode(bytes.Value(), "resource '" + std::string(name) + "'");
    if (!samples) return samples.GetStatus();
    const std::size_t slash = name.rfind('/');
    std::string asset(slash == std::string_view::npos ? name : name.substr(slash + 1));
    return std::shared_ptr<const AudioClip>(
        std::make_shared<AudioClip>(std::move(asset), std::string(name),
                                    std::make_shared<const AudioSamples>(std::move(samples.Value()))));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, AudioSamples samples) {
    // Keeps whole frames only, so 7 samples become 6; Frames and Resample divide by Channels and
    // count on this.
    samples.resize(samples.size() - samples.size() % Channels);
    return std::make_shared<AudioClip>(std::move(name), std::string(),
                                       std::make_shared<const AudioSamples>(std::move(samples)));
}

float AudioClip::ClampPitch(float pitch) {
    if (!(pitch >= MinPitch)) return MinPitch;  // NaN too
    return std::min(pitch, MaxPitch);
}

AudioSamples AudioClip::Resample(const AudioSamples& samples, float pitch) {
    pitch = ClampPitch(pitch);
    const std::size_t frames = samples.size() / Channels;
    if (frames == 0) return {};
    // Rounded up so that the end of the clip is still covered: 5 frames at pitch 2 give 3, read at
    // 0, 2 and 4.
    const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / pitch));
    AudioSamples out(outFrames * Channels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * pitch;
        // Both neighbours are held to the last frame, which keeps the reads inside the buffer:
        // with 2 frames at pitch 0.5, position 1.5 blends frame 1 with itself.
        const auto a = std::min(static_cast<std::size_t>(at), frames - 1);
        const std::size_t b = std::min(a + 1, frames - 1);
        const double t = at - static_cast<double>(a);
        for (int c = 0; c < Channels; ++c) {
            const double va = samples[a * Channels + c];
            const double vb = samples[b * Channels + c];
            out[i * Channels + c] = static_cast<std::int16_t>(std::lround(va + (vb - va) * t));
        }
    }
    return out;
}

std::shared_ptr<const AudioSamples> AudioClip::SamplesAt(float pitch) const {
    pitch = ClampPitch(pitch);
    // Tested before rounding, so 1.0004 still goes through the cache, under key 1.
    if (pitch == 1.0f) return _samples;
    // Pitches a thousandth apart sound the same; sharing their buffer keeps a pitch slide from filling
    // memory.
    const float key = std::round(pitch * 1000.0f) / 1000.0f;
    for (auto it = _pitched.begin(); it != _pitched.end(); ++it) {
        if (it->first != key) continue;
        std::rotate(_pitched.begin(), it, it + 1);  // most recent first
        return _pitched.front().second;
    }
    auto made = std::make_shared<const AudioSamples>(Resample(*_samples, key));
    _pitched.insert(_pitched.begin(), {key, made});
    // Entries are in order of last use, so the one dropped is the stalest. Its buffer lives on
    // while a caller still holds the pointer.
    if (_pitched.size() > KeptPitches) _pitched.pop_back();
    return made;
}

}  // namespace engine
