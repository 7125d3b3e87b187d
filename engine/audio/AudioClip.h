// A sound ready to play: its samples in the one format the engine mixes in (44.1 kHz, 16-bit, stereo
// interleaved), its length, and the name of the asset it came from. Clips are plain shared values, loaded
// from the resources folder (WAV or OGG, decoded through SDL_mixer) or made from samples in code. A clip is
// immutable once made, so the sources and the device that plays it share it without copies.
// Depends on engine/core (Status) and engine/io (resources by name).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Status.h"

namespace engine {

using AudioSamples = std::vector<std::int16_t>;

class AudioClip {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
    // A pitch is held in this range: a factor of 100 each way is far beyond any musical use, and keeps a
    // resampled buffer (length / pitch) bounded.
    static constexpr float MinPitch = 0.01f;
    static constexpr float MaxPitch = 100.0f;

    // Loads the resource `name` ("Sound/gate": resources/Sound/gate.wav, else .ogg). Fails with a message
    // that names the resource when the name is bad, the file is missing or it cannot be decoded.
    static Result<std::shared_ptr<const AudioClip>> Load(std::string_view name);
    // A clip of the given samples (interleaved stereo at SampleRate; an odd sample is dropped).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, AudioSamples samples);

    // The asset's name: the last part of its resource name, "gate" for "Sound/gate".
    const std::string& Name() const { return _name; }
    // The resource it was loaded from ("Sound/gate"); empty for a clip made in code.
    const std::string& ResourceName() const { return _resourceName; }
    // Seconds at the clip's own pitch.
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(SampleRate); }
    std::size_t Frames() const { return _samples->size() / Channels; }
    const std::shared_ptr<const AudioSamples>& Samples() const { return _samples; }

    // The clip's samples played `pitch` times faster (higher and shorter, or lower and longer), by linear
    // interpolation between neighbouring frames. Pitch 1 gives the clip's own samples. The last few pitches
    // asked for are kept, since effects tend to reuse the same few.
    std::shared_ptr<const AudioSamples> SamplesAt(float pitch) const;
    static AudioSamples Resample(const AudioSamples& samples, float pitch);
    static float ClampPitch(float pitch);

    AudioClip(std::string name, std::string resourceName, std::shared_ptr<const AudioSamples> samples);

private:
    static constexpr std::size_t KeptPitches = 8;

    std::string _name;
    std::string _resourceName;
    std::shared_ptr<const AudioSamples> _samples;
    // Main thread only, like every use of a clip by the engine's sources.
    mutable std::vector<std::pair<float, std::shared_ptr<const AudioSamples>>> _pitched;
};

}  // namespace engine
