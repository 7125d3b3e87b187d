#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/platform/SilentAudio.h"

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

// Every chunk of a RIFF/WAVE file must lie inside the file: SDL allocates what a chunk header claims before
// it reads, so a few bytes claiming gigabytes would exhaust memory. The RIFF size itself is not checked,
// since writers that stream often leave it wrong and SDL copes.
Status CheckWavChunks(std::string_view bytes) {
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 4);
        const std::uint64_t length = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint64_t{p[3]} << 24);
        const std::uint64_t room = bytes.size() - at - 8;
        if (length > room)
            return Status::Failure("its '" + std::string(bytes.substr(at, 4)) + "' chunk claims " +
                                   std::to_string(length) + " bytes where the file has " +
                                   std::to_string(room) + " left");
        at += 8 + static_cast<std::size_t>(length) + (length & 1);  // chunks are padded to even sizes
    }
    return Status::Success();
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
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, platform::SilentAudioDriver(), SDL_HINT_OVERRIDE);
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
    // Only the two formats clips come in reach SDL_mixer's decoders; it would also try MP3, FLAC, MIDI and
    // tracker formats on whatever it is given.
    const bool wav = bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
    const bool ogg = bytes.size() >= 4 && bytes.substr(0, 4) == "OggS";
    if (!wav && !ogg) return Status::Failure(std::string(what) + ": not a WAV (RIFF/WAVE) or OGG file");
    if (bytes.size() > MaxFileBytes)
        return Status::Failure(std::string(what) + ": " + std::to_string(bytes.size()) +
                               " bytes is more than a clip may have (" + std::to_string(MaxFileBytes) + ")");
    if (wav)
        if (Status chunks = CheckWavChunks(bytes); !chunks)
            return Status::Failure(std::string(what) + ": a broken WAV file: " + chunks.Error());
    if (Status open = EnsureOpen(); !open)
        return Status::Failure(std::string(what) + ": cannot decode without a mixer: " + open.Error());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Status::Failure(std::string(what) + ": " + SDL_GetError());
    // Closed here, not by the mixer: a failed OGG decode in this SDL_mixer leaves the stream open.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk)
        return Status::Failure(std::string(what) + ": not a WAV or OGG file it can read (" + SdlError() +
                               ")");
    AudioSamples samples(chunk->alen / (sizeof(std::int16_t) * AudioClip::Channels) * AudioClip::Channels);
    if (!samples.empty()) std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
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
