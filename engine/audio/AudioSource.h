// A source of sound on an object: one clip it plays (and may loop, or start after a delay) and any number of
// one-shot sounds that overlap it and each other. Pitch is a real change of speed and height, made by
// resampling; it applies to the sounds started after it is set. Volume applies at once. Disabling or
// destroying the source stops its sounds.
//
// Timing. Every sound keeps time on the World's real-time clock (unaffected by the game's time scale, as a
// phone's audio is): a sound started at real time t with a clip of length L at pitch p is playing until
// t + L / p, a looping one until it is stopped, a delayed one from the call on (it counts as playing while it
// waits, then starts in the first frame its delay is over, heard from the exact moment it was due). The same
// holds with the silent device, so tests and headless runs see the lengths a player would hear.
// Depends on engine/core and AudioClip.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
public:
    // Editor-set. `clip` is the clip's resource name ("Sound/music"); the defaults are those of a source
    // added in code.
    std::string clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool Loop() const { return loop; }
    // Changes a playing looping clip too: switched off, it ends at the end of the current pass; switched
    // on, it goes on from where it is and repeats.
    void SetLoop(bool value);
    float Pitch() const { return pitch; }
    void SetPitch(float value) { pitch = AudioClip::ClampPitch(value); }
    float Volume() const { return volume; }
    void SetVolume(float value);

    // Plays the clip from its start, replacing the clip's own sound if it was playing (one-shots go on).
    // Nothing without a clip, or while the source is not active and enabled.
    void Play();
    void PlayDelayed(float delaySeconds);
    // Plays `clip` once over whatever the source plays, at the source's pitch and volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops every sound of the source, one-shots included.
    void Stop();
    // A sound of the source is playing, or waiting for its delay.
    bool IsPlaying() const;
    // Sounds playing or waiting.
    std::size_t VoiceCount() const;

    // ---- used by the audio system once per frame ----
    // Starts the sounds whose delay is over and forgets the finished ones; false once none is left.
    bool Advance(double now);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        float pitch = 1.0f;
        float volumeScale = 1.0f;
        bool loop = false;
        bool main = false;  // the clip's own sound, not a one-shot
        double startAt = 0.0;
        bool started = false;
    };

    void LoadNamedClip();
    VoiceId Add(std::shared_ptr<const AudioClip> clip, float volumeScale, bool main, double delay);
    void StartOnDevice(Voice& v, double now);
    bool Alive(const Voice& v, double now) const;
    void StopMain();

    std::shared_ptr<const AudioClip> _clip;
    std::string _loadedName;  // the `clip` name that _clip was loaded for
    std::vector<Voice> _voices;
};

}  // namespace engine
