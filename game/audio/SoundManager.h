// The framework's player of short sound effects and of one music track at a time. Sounds are named by keys;
// a key's clip is the resource "Sound/" + key, loaded once and kept (a key without a clip is retried on the
// next request, silently). Plain effects overlap on one source, pitched ones each take a source from a pool
// that grows on demand and get it back after the clip's length in real time, and the music has its own
// source, tracked by its key. The sound-effect and music switches (Preference) are read on every request.
// A scene carries it on one of its objects; the newest one is Instance() while its object lives.
// Depends on engine/audio, engine/tween and game/data's Preference.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frame/SceneInstance.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Pelorin {

class SoundManager : public engine::Component, public SceneInstance<SoundManager> {
public:
    // Editor-set: clips known in advance, as resource names ("Sound/gate"); each is cached under its asset
    // name ("gate").
    std::vector<std::string> clips;

    void VisitFields(engine::FieldVisitor& v) override { v("clips", clips); }
    void Awake() override;

    // The key's clip once, overlapping whatever the effects source plays.
    void PlaySfx(std::string_view key);
    // The key's clip once at `pitch` (1: the clip's own) on a source of its own.
    void PlaySfx(std::string_view key, float pitch);
    // Makes the key's clip the current music, starting after `delay` seconds; the key that is already
    // current changes nothing, whatever `loop` and `delay` say.
    void PlayMusic(std::string_view key, bool loop, float delay);
    bool IsMusicPlaying(std::string_view music) const;
    void StopMusic();
    // Plays the current music again when it is not playing (it ran out, say) and the music switch is on.
    void ResumeMusic();
    void SetLoopMusic(bool value);

    // ---- for tests and tools ----
    engine::AudioSource* SfxPlayer() const { return _sfxPlayer.Get(); }
    engine::AudioSource* MusicPlayer() const { return _musicPlayer.Get(); }
    const std::string& CurrentMusicKey() const { return _currentMusicKey; }
    // The idle pitched sources, front first.
    std::vector<engine::AudioSource*> IdlePitchedPlayers() const;

private:
    std::shared_ptr<const engine::AudioClip> GetAudioClip(std::string_view key);
    std::shared_ptr<const engine::AudioClip> LoadAudioClip(std::string_view key);
    static bool SfxOn();
    static bool MusicOn();

    engine::Ref<engine::AudioSource> _sfxPlayer;
    engine::Ref<engine::AudioSource> _musicPlayer;
    std::string _currentMusicKey;
    std::list<engine::Ref<engine::AudioSource>> _pitchedSfxPlayers;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> _dict;
};

}  // namespace Pelorin
