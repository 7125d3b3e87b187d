#include "engine/audio/AudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SpeakerAudioDevice.h"

namespace engine {

namespace {

std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<SilentAudioDevice>();
    return device;
}

}  // namespace

AudioDevice& AudioDevice::Current() {
    return *Slot();
}

Status AudioDevice::UseSpeakers() {
    if (Slot()->Audible()) return Status::Success();
    Status opened = Mixer::Open(true);
    if (!opened) return opened;
    Slot() = std::make_unique<SpeakerAudioDevice>();
    return Status::Success();
}

void AudioDevice::UseSilence() {
    if (!Slot()->Audible()) return;
    Slot() = std::make_unique<SilentAudioDevice>();  // halts what the speakers were playing
    (void)Mixer::Open(false);                        // the silent driver does not fail on a working SDL
}

}  // namespace engine
