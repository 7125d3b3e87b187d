/*
 * Checks when an AudioSource counts as playing and how many sounds it has running. The tests start
 * sounds, advance the world in eighths of a second and ask the source for its state, or ask the
 * AudioSystem how many voices it has started so far. A clip of one second lasts eight such steps
 * at pitch 1, so the expected values can be counted by hand. The last test gets its clip through
 * the resource field instead, from a WAV file it writes first.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Sources on the silent device: a one-second clip, frames of an eighth of a second (exact in binary, so
// the clock lands on a sound's end exactly).
class AudioSourceTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Samples are interleaved stereo, so SampleRate * 2 of them make one second.
        second = AudioClip::FromSamples("second", AudioSamples(AudioClip::SampleRate * 2, 100));
        source = &GameObject::Create("Speaker").AddComponent<AudioSource>();
        source->SetClip(second);
    }
    void Eighths(int n) { Frames(n, 0.125); }
    // A running total that does not fall when a sound ends, unlike the source's VoiceCount.
    std::uint64_t Started() { return AudioSystem::Current().VoicesStarted(); }

    std::shared_ptr<const AudioClip> second;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOverThePitchInRealTime) {
    struct Case {
        float pitch;
        int eighthsPlaying;
    } cases[] = {{1.0f, 8}, {2.0f, 4}, {0.5f, 16}, {3.0f, 3}};  // 1/3 s ends inside the third eighth
    for (const Case& c : cases) {
        source->SetPitch(c.pitch);
        source->Play();
        Time::SetTimeScale(0.0f);  // the game's clock does not hold a sound
        int eighths = 0;
        // The cap ends the loop even if a sound never finishes, so the test fails instead of
        // hanging.
        while (source->IsPlaying() && eighths < 100) {
            Eighths(1);
            ++eighths;
        }
        EXPECT_EQ(eighths, c.eighthsPlaying) << c.pitch;
    }
}

TEST_F(AudioSourceTest, ADelayedClipCountsAsPlayingWhileItWaitsAndStartsWhenDue) {
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Started(), 0u);
    Eighths(3);
    EXPECT_EQ(Started(), 0u);
    Eighths(1);
    EXPECT_EQ(Started(), 1u);
    // The second of playing counts from the due moment: due after 4 eighths, over after 12.
    Eighths(7);
    EXPECT_TRUE(source->IsPlaying());
    Eighths(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOtherAndStopEndsThemAll) {
    source->Play();
    source->PlayOneShot(second);
    Eighths(4);
    source->PlayOneShot(second);
    // The clip's own voice and two one-shots.
    EXPECT_EQ(source->VoiceCount(), 3u);
    source->Play();  // restarts the clip's own sound only
    EXPECT_EQ(source->VoiceCount(), 3u);
    // The first one-shot has now had its 8 eighths. The restarted clip and the second one-shot
    // both began at the fourth, so two remain.
    Eighths(4);
    EXPECT_EQ(source->VoiceCount(), 2u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndSwitchedOffEndsWithItsPass) {
    source->SetLoop(true);
    source->Play();
    // 19 eighths are two passes of 8 and 3 more.
    Eighths(19);
    EXPECT_TRUE(source->IsPlaying());
    source->SetLoop(false);  // 3/8 s into its third pass
    // 7 eighths into the third pass; the next step completes it, and with the loop off no fourth
    // begins.
    Eighths(4);
    EXPECT_TRUE(source->IsPlaying());
    Eighths(1);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    Eighths(4);
    source->SetLoop(true);  // switched on part-way: it goes on and repeats
    Eighths(30);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "not active and enabled"), 1);
    source->SetEnabled(true);  // plays on enable
    EXPECT_TRUE(source->IsPlaying());
    Destroy(source->gameObject());
    Eighths(1);
    // One voice from the first Play and one from enabling; the refused Play started none.
    EXPECT_EQ(AudioSystem::Current().VoicesStarted(), 2u);
}

TEST_F(AudioSourceTest, TheClipFieldLoadsItsResourceOrSaysWhichFieldIsWrong) {
    Wav("Sound/music", 0.25);
    GameObject& go = GameObject::Create("Music");
    // Kept inactive while the fields are filled in, so that it does not wake before it has a clip.
    go.SetActive(false);
    auto& s = go.AddComponent<AudioSource>();
    s.clip = "Sound/music";
    s.loop = true;
    s.OnValidate();
    ASSERT_NE(s.Clip(), nullptr);
    EXPECT_EQ(s.Clip()->Name(), "music");
    go.SetActive(true);  // plays on awake
    // One second is four passes of the 0.25 s clip, so it can still be playing only because it
    // loops.
    Eighths(8);
    EXPECT_TRUE(s.IsPlaying());

    LogCapture log;
    s.clip = "Sound/../../secret";
    s.OnValidate();
    // A failed load clears the clip that was there, so the old music is not kept under a wrong
    // name.
    EXPECT_EQ(s.Clip(), nullptr);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "AudioSource on 'Music': field 'clip': resource 'Sound/../../secret'"), 1);
}

}  // namespace
