// The process's one SDL_mixer: opened on the speakers, or on SDL's silent "dummy" driver when there are none
// or sound is not wanted (tests, headless runs), always in the clips' format so that decoding works the same
// either way. It decodes WAV and OGG files into that format and, when on the speakers, plays voices on its
// channels (growing their number as the pitched-effect pool does). The only place that includes SDL_mixer.
// Main thread only. Depends on engine/core.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Status.h"

namespace engine {

class Mixer {
public:
    static constexpr int FirstChannelCount = 32;
    static constexpr int MaxChannelCount = 512;
    // A sound file larger than this is refused: a clip is held decoded in memory whole.
    static constexpr std::size_t MaxFileBytes = 64u << 20;

    // Opens the mixer on the speakers (`speakers`) or on the silent driver. Opening the speakers fails when
    // the machine has no audio output; the mixer is then open on the silent driver and the message says why.
    // The silent driver never fails on a working SDL.
    static Status Open(bool speakers);
    static bool OnSpeakers();
    // Opens the silent driver when nothing is open yet.
    static Status EnsureOpen();

    // Decodes a WAV or OGG file's bytes into the clips' format; `what` names the file in messages.
    static Result<AudioSamples> Decode(std::string_view bytes, std::string_view what);

    // ---- channels, used by the speaker device ----
    // Plays `samples` (which must stay alive until the channel is halted or done) from `offsetFrames`,
    // `loops` more times (-1: without end) at `volume` (0 to 1). The channel, or -1 when all MaxChannelCount
    // are busy.
    static int Play(const AudioSamples& samples, std::size_t offsetFrames, int loops, float volume);
    static void Halt(int channel);
    static bool Playing(int channel);
    static void SetVolume(int channel, float volume);
    static int ChannelCount();
};

}  // namespace engine
