// A World whose assets folder is a fresh temporary one, for audio tests that write their own clips.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "support/TestWorld.h"
#include "support/WavFile.h"

namespace audio_test {

class AudioTest : public testing_support::WorldTest {
protected:
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = WorldTest::Settings();
        s.assetsPath = (dataDir / "assets").string();
        return s;
    }
    void Wav(const std::string& name, double seconds, double hz = 440.0) {
        testing_support::WriteWav(dataDir / "assets", name, seconds, hz);
    }
};

}  // namespace audio_test
