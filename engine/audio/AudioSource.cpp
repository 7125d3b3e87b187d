/*
 * Keeps a list of voices and works out what is playing from their start times, telling the device
 * only when to start, stop or change volume. Play and PlayOneShot both end in Add, which starts a
 * voice at once or leaves it waiting, and registers the source with the audio system. The system
 * then calls Advance each frame until no voice is left.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::VisitFields(FieldVisitor& v) {
    v("clip", clip);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("volume", volume);
    v("pitch", pitch);
}

void AudioSource::OnValidate() {
    pitch = AudioClip::ClampPitch(pitch);
    SetVolume(volume);
    if (clip != _loadedName) LoadNamedClip();
}

void AudioSource::LoadNamedClip() {
    // Recorded before the load, so a name that fails is not tried and logged again until it
    // changes.
    _loadedName = clip;
    _clip.reset();
    if (clip.empty()) return;
    Result<std::shared_ptr<const AudioClip>> loaded = AudioClip::Load(clip);
    if (!loaded) {
        Log::Error("[audio] AudioSource on '", gameObject().Path(), "': field 'clip': ", loaded.Error(),
                   "; the source has no clip");
        return;
    }
    _clip = loaded.Value();
}

void AudioSource::OnEnable() {
    if (clip != _loadedName) LoadNamedClip();
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    _clip = std::move(value);
    // A clip made in code has an empty resource name; setting _loadedName to match keeps the next
    // OnValidate from resetting _clip.
    clip = _clip ? _clip->ResourceName() : std::string();
    _loadedName = clip;
}

void AudioSource::SetVolume(float value) {
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // Waiting voices are skipped, since StartOnDevice reads the volume when their time comes.
    for (const Voice& v : _voices)
        if (v.started) AudioDevice::Current().SetVolume(v.id, volume * v.volumeScale);
}

bool AudioSource::Alive(const Voice& v, double now) const {
    if (v.loop) return true;
    // A 2 s clip at pitch 0.5 lasts 4 s from startAt. A waiting voice passes too, as its start is
    // still ahead.
    return now < v.startAt + static_cast<double>(v.clip->Length()) / v.pitch;
}

void AudioSource::StartOnDevice(Voice& v, double now) {
    v.started = true;
    // A voice due at 10.00 s but reached at 10.02 s starts 0.02 s in, so a late frame does not
    // shift its end.
    AudioDevice::Current().Start(v.id, v.clip, v.pitch, volume * v.volumeScale,
                                 std::max(0.0, now - v.startAt), v.loop);
    AudioSystem::Current().CountStart();
}

// Returns 0 when nothing is played; real ids begin at 1.
VoiceId AudioSource::Add(std::shared_ptr<const AudioClip> sound, float volumeScale, bool main, double delay) {
    if (!sound || sound->Frames() == 0) return 0;
    if (!IsActiveAndEnabled()) {
        Log::Warning("[audio] AudioSource on '", gameObject().Path(),
                     "' is not active and enabled: the sound is not played");
        return 0;
    }
    const double now = Time::RealTimeSinceStart();
    Voice v;
    v.id = AudioSystem::NextVoiceId();
    v.clip = std::move(sound);
    v.pitch = AudioClip::ClampPitch(pitch);
    v.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    v.loop = main && loop;
    v.main = main;
    v.startAt = now + std::max(0.0, std::isnan(delay) ? 0.0 : delay);
    if (v.startAt <= now) StartOnDevice(v, now);
    _voices.push_back(std::move(v));
    AudioSystem::Current().Track(*this);
    return _voices.back().id;
}

void AudioSource::StopMain() {
    std::erase_if(_voices, [](const Voice& v) {
        if (v.main && v.started) AudioDevice::Current().Stop(v.id);
        return v.main;
    });
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!_clip) return;
    // Must come before Add, so that at most one voice is ever marked main.
    StopMain();
    Add(_clip, 1.0f, true, delaySeconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale) {
    Add(std::move(sound), volumeScale, false, 0.0);
}

void AudioSource::Stop() {
    for (const Voice& v : _voices)
        if (v.started) AudioDevice::Current().Stop(v.id);
    _voices.clear();
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    const double now = Time::RealTimeSinceStart();
    for (Voice& v : _voices) {
        if (!v.main || v.loop == value || !Alive(v, now)) continue;
        const double pass = static_cast<double>(v.clip->Length()) / v.pitch;
        const double position = std::max(0.0, std::fmod(now - v.startAt, pass));
        // With a 2 s pass begun 5 s ago, position is 1 s. Moving startAt to 1 s ago leaves 1 s to
        // play; with the old start, Alive would call the voice finished at once.
        if (!value) v.startAt = now - position;  // ends with the pass it is in
        v.loop = value;
        if (!v.started) continue;
        // The device takes the loop flag only in Start, so a sounding voice is stopped and started
        // again at the same position under a new id. This restart is not counted in VoicesStarted.
        AudioDevice::Current().Stop(v.id);
        v.id = AudioSystem::NextVoiceId();
        AudioDevice::Current().Start(v.id, v.clip, v.pitch, volume * v.volumeScale, position, v.loop);
    }
}

bool AudioSource::IsPlaying() const {
    return VoiceCount() > 0;
}

std::size_t AudioSource::VoiceCount() const {
    const double now = Time::RealTimeSinceStart();
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return Alive(v, now); }));
}

bool AudioSource::Advance(double now) {
    for (Voice& v : _voices)
        if (!v.started && now >= v.startAt) StartOnDevice(v, now);
    std::erase_if(_voices, [&](const Voice& v) { return !Alive(v, now); });
    // False makes the audio system drop the source; the next Add registers it again.
    return !_voices.empty();
}

}  // namespace engine
