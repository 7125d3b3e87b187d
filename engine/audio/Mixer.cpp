#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

struct MixerState {
    bool open = false;
    bool speakers = false;
    int channels = 0;
    // One chunk per channel, fixed in memory: a playing channel reads its chunk from the audio thread.
    std::array<Mix_Chunk, Mixer::MaxChannelCount> chunks{};
};

MixerState& State() {
    static MixerState state;
    return state;
}

std::string SdlError() {
    const char* e = Mix_GetError();
    return e && *e ? e : "unknown SDL error";
}

void Close() {
    MixerState& s = State();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.channels = 0;
}

Status OpenOn(bool speakers) {
    MixerState& s = State();
    // The silent driver must win over an SDL_AUDIODRIVER in the environment; the speakers take SDL's choice.
    if (speakers)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Status::Failure(std::string("SDL audio: ") + SDL_GetError());
    // The clips' format exactly (no changes allowed): SDL converts to whatever the hardware wants.
    if (Mix_OpenAudioDevice(AudioClip::SampleRate, AUDIO_S16SYS, AudioClip::Channels, 1024, nullptr, 0) !=
        0) {
        std::string error = SdlError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Status::Failure("SDL_mixer: " + error);
    }
    Mix_Init(MIX_INIT_OGG);  // the OGG decoder may be built in; a failure here shows when an OGG is decoded
    s.channels = Mix_AllocateChannels(Mixer::FirstChannelCount);
    s.open = true;
    s.speakers = speakers;
    return Status::Success();
}

}  // namespace

Status Mixer::Open(bool speakers) {
    MixerState& s = State();
    if (s.open && s.speakers == speakers) return Status::Success();
    Close();
    Status opened = OpenOn(speakers);
    if (opened || !speakers) return opened;
    Status silent = OpenOn(false);
    return Status::Failure("no audio output (" + opened.Error() + ")" +
                           (silent ? std::string() : "; the silent driver failed too: " + silent.Error()));
}

bool Mixer::OnSpeakers() {
    return State().open && State().speakers;
}

Status Mixer::EnsureOpen() {
    if (State().open) return Status::Success();
    return Open(false);
}

Result<AudioSamples> Mixer::Decode(std::string_view bytes, std::string_view what) {
    if (Status open = EnsureOpen(); !open)
        return Status::Failure(std::string(what) + ": cannot decode without a mixer: " + open.Error());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Status::Failure(std::string(what) + ": " + SDL_GetError());
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk)
        return Status::Failure(std::string(what) + ": not a WAV or OGG file it can read (" + SdlError() +
                               ")");
    AudioSamples samples(chunk->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return samples;
}

int Mixer::Play(const AudioSamples& samples, std::size_t offsetFrames, int loops, float volume) {
    MixerState& s = State();
    if (!s.open) return -1;
    int channel = -1;
    for (int c = 0; c < s.channels && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0 && s.channels < MaxChannelCount) {
        channel = s.channels;
        s.channels = Mix_AllocateChannels(std::min(s.channels * 2, MaxChannelCount));
        if (channel >= s.channels) return -1;
    }
    if (channel < 0) return -1;
    const std::size_t offset = std::min(offsetFrames * AudioClip::Channels, samples.size());
    Mix_Chunk& chunk = s.chunks[static_cast<std::size_t>(channel)];
    chunk.allocated = 0;  // the samples belong to the clip
    chunk.abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data() + offset));
    chunk.alen = static_cast<Uint32>((samples.size() - offset) * sizeof(std::int16_t));
    chunk.volume = MIX_MAX_VOLUME;
    if (chunk.alen == 0) return -1;
    SetVolume(channel, volume);
    return Mix_PlayChannel(channel, &chunk, loops);
}

void Mixer::Halt(int channel) {
    if (State().open && channel >= 0) Mix_HaltChannel(channel);
}

bool Mixer::Playing(int channel) {
    return State().open && channel >= 0 && Mix_Playing(channel) != 0;
}

void Mixer::SetVolume(int channel, float volume) {
    if (!State().open || channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

int Mixer::ChannelCount() {
    return State().channels;
}

}  // namespace engine
