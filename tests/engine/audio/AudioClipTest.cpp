#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <fstream>

#include "AudioFixture.h"

using namespace engine;

namespace {

class AudioClipTest : public audio_test::AudioTest {};

TEST_F(AudioClipTest, AWavLoadsInTheMixFormatWithItsLengthAndAssetName) {
    Wav("Sound/Ui/click", 0.5);
    auto clip = AudioClip::Load("Sound/Ui/click");
    ASSERT_TRUE(clip) << clip.Error();
    EXPECT_EQ(clip.Value()->Name(), "click");
    EXPECT_EQ(clip.Value()->ResourceName(), "Sound/Ui/click");
    // 22050 Hz mono becomes 44100 Hz stereo: twice the frames, two samples each, the same length.
    EXPECT_NEAR(clip.Value()->Length(), 0.5f, 0.002f);
    EXPECT_EQ(clip.Value()->Samples()->size(), clip.Value()->Frames() * 2);
}

TEST_F(AudioClipTest, NamesThatAreMissingBadOrLeaveTheFolderGiveAnErrorNamingTheResource) {
    Wav("outside", 0.1);  // resources/outside.wav: real, but not under Sound/
    std::filesystem::create_directories(dataDir / "assets" / "resources" / "Sound");
    std::ofstream(dataDir / "assets" / "resources" / "Sound" / "junk.wav") << "RIFF, but not really";
    struct Case {
        const char* name;
        bool notFound;
    } cases[] = {{"Sound/none", true},   {"Sound/../outside", false}, {"Sound/../../x", false},
                 {"/etc/passwd", false}, {"Sound/junk", false},       {"", false}};
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(c.name);
        ASSERT_FALSE(clip) << c.name;
        EXPECT_EQ(clip.NotFound(), c.notFound) << c.name << ": " << clip.Error();
        EXPECT_NE(clip.Error().find("resource '" + std::string(c.name) + "'"), std::string::npos)
            << clip.Error();
    }
}

TEST_F(AudioClipTest, AWavWhoseChunkClaimsMoreThanTheFileHoldsIsRefusedBeforeDecoding) {
    // 48 bytes of file whose data chunk claims 3.7 GB, which the decoder would try to allocate.
    std::string bytes = testing_support::WavBytes(std::vector<std::int16_t>(4, 0), 22050, 1);
    bytes.replace(40, 4, "\xdc\xdc\xdc\xdc");
    const auto file = dataDir / "assets" / "resources" / "Sound" / "huge.wav";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    auto clip = AudioClip::Load("Sound/huge");
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.Error(),
              "resource 'Sound/huge': a broken WAV file: its 'data' chunk claims 3705461980 bytes where "
              "the file has 8 left");
}

// Zero crossings of the left channel: twice the tone's frequency per second.
int Crossings(const AudioSamples& s) {
    int n = 0;
    for (std::size_t i = 2; i < s.size(); i += 2)
        n += (s[i - 2] < 0) != (s[i] < 0);
    return n;
}

TEST_F(AudioClipTest, PitchResamplesTheSoundFasterAndHigherOrSlowerAndLower) {
    Wav("Sound/tone", 1.0, 441.0);
    auto clip = AudioClip::Load("Sound/tone");
    ASSERT_TRUE(clip);
    const AudioClip& c = *clip.Value();
    const int own = Crossings(*c.Samples());
    EXPECT_NEAR(own, 882, 2);
    for (float pitch : {0.5f, 0.8f, 1.25f, 2.0f, 3.0f}) {
        auto pitched = c.SamplesAt(pitch);
        const double seconds = static_cast<double>(pitched->size() / 2) / AudioClip::SampleRate;
        EXPECT_NEAR(seconds, 1.0 / pitch, 0.001) << pitch;
        // The same number of waves in 1/pitch of the time: the frequency rises by the pitch.
        EXPECT_NEAR(Crossings(*pitched), own, 3) << pitch;
    }
    EXPECT_EQ(c.SamplesAt(1.0f), c.Samples());
    EXPECT_EQ(c.SamplesAt(2.0f), c.SamplesAt(2.0f)) << "a pitch asked for again reuses its samples";
}

// The OGG vector is a 441 Hz sine of 0.5 s at 22050 Hz, made with `oggenc -q 0` (Debian's vorbis-tools).
TEST_F(AudioClipTest, AnOggDecodesLikeAWav) {
    const auto folder = dataDir / "assets" / "resources" / "Sound";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(JOBRUNNER_VECTORS_DIR) / "tone-441hz-0.5s.ogg",
                               folder / "tone.ogg");
    auto clip = AudioClip::Load("Sound/tone");
    ASSERT_TRUE(clip) << clip.Error();
    EXPECT_EQ(clip.Value()->Name(), "tone");
    EXPECT_NEAR(clip.Value()->Length(), 0.5f, 0.01f);
    EXPECT_NEAR(Crossings(*clip.Value()->Samples()), 441, 6);
}

TEST_F(AudioClipTest, PitchIsHeldInItsRange) {
    EXPECT_EQ(AudioClip::ClampPitch(0.0f), AudioClip::MinPitch);
    EXPECT_EQ(AudioClip::ClampPitch(-1.0f), AudioClip::MinPitch);
    EXPECT_EQ(AudioClip::ClampPitch(std::nanf("")), AudioClip::MinPitch);
    EXPECT_EQ(AudioClip::ClampPitch(1e9f), AudioClip::MaxPitch);
    EXPECT_EQ(AudioClip::ClampPitch(1.5f), 1.5f);
}

}  // namespace
