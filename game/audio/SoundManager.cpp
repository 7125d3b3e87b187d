/*
 * Plays the game's effects and its one current music track, subject to the player's switches. A
 * key is looked up in the clip cache, filled at wake-up from the clips list and later on demand
 * from the Sound resources. Plain effects share one source, music has its own, and pitched effects
 * borrow sources from a queue that they return to by a delayed call. The current music key is the
 * state that the music methods share: it decides whether a request starts anything, and stopping
 * clears it.
 */
#include "game/audio/SoundManager.h"

#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tween.h"
#include "game/data/Preference.h"

namespace Pelorin {

namespace {

void TraceSound(std::string_view key, float pitch, bool music) {
    if (engine::Trace::On())
        engine::Trace::Event("sound").Str("key", key).Num("pitch", pitch).Bool("music", music);
}

}  // namespace

// Without a preference object the answer is off, so nothing plays before the preferences exist.
bool SoundManager::SfxOn() {
    const Preference* p = Preference::Instance();
    return p && p->SfxOn();
}

bool SoundManager::MusicOn() {
    const Preference* p = Preference::Instance();
    return p && p->MusicOn();
}

void SoundManager::Awake() {
    Publish(*this);
    std::vector<engine::AudioSource*> sources = gameObject().GetComponents<engine::AudioSource>();
    // Order on the object matters: the first source plays effects, the second music. With fewer
    // than two, both players are newly added.
    if (sources.size() >= 2) {
        _sfxPlayer = sources[0];
        _musicPlayer = sources[1];
    } else {
        _sfxPlayer = &gameObject().AddComponent<engine::AudioSource>();
        _musicPlayer = &gameObject().AddComponent<engine::AudioSource>();
    }
    // Stops at the first bad entry: with a good, a missing and another good clip, only the first
    // is cached. A later one can still be found on demand if it lies under Sound.
    for (std::size_t i = 0; i < clips.size(); ++i) {
        std::shared_ptr<const engine::AudioClip> clip;
        std::string problem;
        if (clips[i].empty()) {
            problem = "the entry is empty";
        } else if (auto loaded = engine::AudioClip::Load(clips[i]); !loaded) {
            problem = loaded.Error();
        } else if (_dict.contains(loaded.Value()->Name())) {
            problem = "a clip named '" + loaded.Value()->Name() + "' is already in the list";
        } else {
            clip = loaded.Value();
        }
        if (!clip) {
            engine::Log::Error("[SoundManager] on '", gameObject().Path(), "': field 'clips' [", i,
                               "]: ", problem, "; this clip and the ones after it are not cached");
            return;
        }
        _dict.emplace(clip->Name(), clip);
    }
}

std::shared_ptr<const engine::AudioClip> SoundManager::GetAudioClip(std::string_view key) {
    if (auto it = _dict.find(key); it != _dict.end()) return it->second;
    return LoadAudioClip(key);
}

std::shared_ptr<const engine::AudioClip> SoundManager::LoadAudioClip(std::string_view key) {
    // The resource path refuses every name that would leave the resources folder ("Sound/../../x"), so such a
    // key is one without a clip, like a missing file; neither is cached, so a clip added later is found.
    try {
        auto loaded = engine::AudioClip::Load("Sound/" + std::string(key));
        if (!loaded) return nullptr;
        // Cached under the key asked for, whereas the clips list is cached under each clip's own
        // name.
        _dict.emplace(std::string(key), loaded.Value());
        return loaded.Value();
    } catch (const std::exception&) {
        return nullptr;  // out of memory decoding, say: a key without a clip
    }
}

void SoundManager::PlaySfx(std::string_view key) {
    if (!SfxOn()) return;
    std::shared_ptr<const engine::AudioClip> clip = GetAudioClip(key);
    if (!clip || !_sfxPlayer) return;
    _sfxPlayer->PlayOneShot(clip);
    TraceSound(key, 1.0f, false);
}

// Pitch is set on the whole source, so each pitched effect gets a source to itself and cannot bend
// another that is still sounding. The queue grows to the largest number in use at once.
void SoundManager::PlaySfx(std::string_view key, float pitch) {
    if (!SfxOn()) return;
    std::shared_ptr<const engine::AudioClip> clip = GetAudioClip(key);
    if (!clip) return;
    engine::Ref<engine::AudioSource> source;
    // A queued source may have been destroyed meanwhile; such references test false and are
    // dropped until a live one turns up or the queue is empty.
    while (!source && !_pitchedSfxPlayers.empty()) {
        source = _pitchedSfxPlayers.front();
        _pitchedSfxPlayers.pop_front();
    }
    if (!source) source = &gameObject().AddComponent<engine::AudioSource>();
    source->SetPitch(pitch);
    source->PlayOneShot(clip);
    TraceSound(key, pitch, false);
    // The clip's own length, whatever the pitch: a low-pitched source comes back before its sound is over.
    engine::Tween::DelayedCall(
        clip->Length(), [this, source] { _pitchedSfxPlayers.push_back(source); }, true)
        .SetOwner(*this);
}

void SoundManager::PlayMusic(std::string_view key, bool loop, float delay) {
    // Returns before the key is recorded, so a request made while music is off is not remembered
    // for ResumeMusic.
    if (!MusicOn()) return;
    if (key == _currentMusicKey) return;
    std::shared_ptr<const engine::AudioClip> clip = GetAudioClip(key);
    // Checked before anything is touched: a key without a clip leaves the current music playing
    // and its key in place.
    if (!clip || !_musicPlayer) return;
    _currentMusicKey = std::string(key);
    _musicPlayer->Stop();
    _musicPlayer->SetClip(clip);
    _musicPlayer->SetLoop(loop);
    _musicPlayer->PlayDelayed(delay);
    TraceSound(key, 1.0f, true);
}

// Compares keys only, so music that is still in its start delay or has run out counts as playing
// until it is stopped or replaced.
bool SoundManager::IsMusicPlaying(std::string_view music) const {
    return !_currentMusicKey.empty() && _currentMusicKey == music;
}

void SoundManager::StopMusic() {
    // Clearing the key lets PlayMusic start the same track again, and leaves ResumeMusic nothing
    // to resume.
    _currentMusicKey.clear();
    if (_musicPlayer) _musicPlayer->Stop();
}

void SoundManager::ResumeMusic() {
    if (!MusicOn() || _currentMusicKey.empty() || !_musicPlayer || _musicPlayer->IsPlaying()) return;
    _musicPlayer->Play();
}

void SoundManager::SetLoopMusic(bool value) {
    // Lasts until the next track starts, since PlayMusic sets its own loop value.
    if (_musicPlayer) _musicPlayer->SetLoop(value);
}

std::vector<engine::AudioSource*> SoundManager::IdlePitchedPlayers() const {
    std::vector<engine::AudioSource*> out;
    for (const auto& s : _pitchedSfxPlayers)
        out.push_back(s.Get());
    return out;
}

}  // namespace Pelorin
