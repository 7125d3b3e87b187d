/*
 * Exercises the SoundManager with short generated clips: plain effects on one shared source,
 * pitched effects on a pool of sources, and keyed music on a source of its own. Most tests write
 * clips, make a manager, call it and then compare the count of voices started, the sources on the
 * object and the current music key. Deleting clip files is the means of telling a cached clip from
 * one read on demand. A last test loads the game's own clips and bounds their lengths.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/audio/SoundKeys.h"
#include "game/data/Preference.h"
#include "support/GameWorld.h"
#include "support/WavFile.h"

using namespace Pelorin;
using engine::AudioSource;

namespace {

// A manager on its own object, over an assets folder of the test's own clips; frames of an eighth of a
// second.
class SoundManagerTest : public testing_support::GameWorldTest {
protected:
    // Points the world at the test's own folder; it has to be in the settings, before the world is
    // built from them.
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = GameWorldTest::Settings();
        s.assetsPath = Assets().string();
        return s;
    }
    std::filesystem::path Assets() const { return dataDir / "assets"; }
    // The name is relative to the resources folder, so an effect played as "beep" is written as
    // "Sound/beep".
    void Wav(const std::string& name, double seconds) { testing_support::WriteWav(Assets(), name, seconds); }

    SoundManager& Make(int existingSources = 0, std::vector<std::string> clips = {}) {
        engine::GameObject& go = engine::GameObject::Create("Sound");
        // The object stays inactive until the sources and the clip list are in place, because the
        // manager looks at both when it comes to life. Activated earlier, it would find neither.
        go.SetActive(false);
        for (int i = 0; i < existingSources; ++i)
            go.AddComponent<AudioSource>();
        auto& m = go.AddComponent<SoundManager>();
        m.clips = std::move(clips);
        go.SetActive(true);
        return m;
    }
    // Two on a fresh manager, effects and music; anything above that was taken for pitched
    // effects.
    static std::size_t SourcesOn(const SoundManager& m) {
        return m.gameObject().GetComponents<AudioSource>().size();
    }
    // A running total that never falls when sounds end, so tests compare it with an earlier value
    // or count from zero.
    std::uint64_t Started() { return engine::AudioSystem::Current().VoicesStarted(); }
    void Eighths(int n) { Frames(n, 0.125); }
    static Preference& Prefs() { return *Preference::Instance(); }
};

TEST_F(SoundManagerTest, InstanceIsTheNewestManagerWhileItsObjectLives) {
    SoundManager& first = Make();
    SoundManager& second = Make();
    EXPECT_EQ(SoundManager::Instance(), &second);
    engine::Destroy(second.gameObject());
    Frames(1);
    // The first manager is still alive, but Instance does not fall back to it.
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    (void)first;
}

TEST_F(SoundManagerTest, WithTheEffectsSwitchOffNothingLoadsPlaysOrTakesASource) {
    Wav("Sound/beep", 0.5);
    SoundManager& m = Make();
    Prefs().SetSfxOn(false);
    m.PlaySfx("beep");
    m.PlaySfx("beep", 1.5f);
    EXPECT_EQ(Started(), 0u);
    // The pitched call would have added a third source had the switch not been checked first.
    EXPECT_EQ(SourcesOn(m), 2u);
    EXPECT_TRUE(m.IdlePitchedPlayers().empty());
    // Nothing was loaded either: with the file gone, switching on finds no clip.
    std::filesystem::remove(Assets() / "resources" / "Sound" / "beep.wav");
    Prefs().SetSfxOn(true);
    // If either earlier call had cached the clip, this would play without the file.
    m.PlaySfx("beep");
    EXPECT_EQ(Started(), 0u);
}

TEST_F(SoundManagerTest, AKeyWithoutAClipIsSilentAndTriedAgainNextTime) {
    SoundManager& m = Make();
    engine::LogCapture log;
    // Covers the three ways in, plain, pitched and music. A miss leaves no log line, no current
    // music and no memory of the failure, so the same key works as soon as its file exists.
    m.PlaySfx("late");
    m.PlaySfx("late", 2.0f);
    m.PlayMusic("late", true, 0.0f);
    EXPECT_EQ(Started(), 0u);
    EXPECT_EQ(m.CurrentMusicKey(), "");
    EXPECT_TRUE(log.Lines().empty());
    Wav("Sound/late", 0.5);
    m.PlaySfx("late");
    EXPECT_EQ(Started(), 1u);
    EXPECT_TRUE(m.SfxPlayer()->IsPlaying());
    // Once loaded it is kept: the file can go.
    std::filesystem::remove(Assets() / "resources" / "Sound" / "late.wav");
    m.PlaySfx("late");
    EXPECT_EQ(Started(), 2u);
    // Both half-second sounds started with no frame in between, so both are still sounding.
    EXPECT_EQ(m.SfxPlayer()->VoiceCount(), 2u) << "plain effects overlap on the one source";
}

// Clips exist above the Sound folder, so a key that got out would really start a voice. The keys
// tried use parent steps, a leading slash, backslashes and an empty segment; the last would
// otherwise lead to an existing clip.
TEST_F(SoundManagerTest, KeysCanNeverLeaveTheSoundFolder) {
    Wav("x", 0.5);       // resources/x.wav
    Wav("secret", 0.5);  // resources/secret.wav
    Wav("Sound/Ui/click", 0.5);
    SoundManager& m = Make();
    engine::LogCapture log;
    for (const char* key :
         {"Sound/../../x", "../secret", "Ui/../../secret", "/x", "Ui\\..\\..\\secret", "Ui//click"}) {
        m.PlaySfx(key);
        m.PlaySfx(key, 1.2f);
        m.PlayMusic(key, false, 0.0f);
        EXPECT_EQ(Started(), 0u) << key;
    }
    EXPECT_EQ(m.CurrentMusicKey(), "");
    EXPECT_TRUE(log.Lines().empty()) << "such keys are keys without a clip: silent";
    m.PlaySfx("Ui/click");  // a key may go further down
    EXPECT_EQ(Started(), 1u);
}

TEST_F(SoundManagerTest, OverlappingPitchedEffectsEachTakeASourceAndTheFirstReturnedIsReusedFirst) {
    Wav("Sound/long", 1.0);
    Wav("Sound/short", 0.25);
    Wav("Sound/mid", 0.5);
    SoundManager& m = Make();
    m.PlaySfx("long", 0.5f);  // comes back after 1 s, long before its sound (2 s) is over
    m.PlaySfx("short", 1.5f);
    m.PlaySfx("mid", 2.0f);
    ASSERT_EQ(SourcesOn(m), 5u);
    // The first two are the effects and music players; pitched sources follow in the order they
    // were added.
    std::vector<AudioSource*> sources = m.gameObject().GetComponents<AudioSource>();
    AudioSource* longSource = sources[2];
    AudioSource* shortSource = sources[3];
    AudioSource* midSource = sources[4];
    EXPECT_EQ(longSource->Pitch(), 0.5f);
    EXPECT_EQ(midSource->Pitch(), 2.0f);
    engine::Time::SetTimeScale(0.25f);  // real time, not the game's
    // 1.125 s of real time, enough for all three to come back, after 0.25, 0.5 and 1 s. In game
    // time at scale 0.25 only 0.28 s would have passed, and just the short one would be idle.
    Eighths(9);
    // Ordered by when each came back, not by when it was made. The long one is listed while still
    // sounding: at pitch 0.5 its 1 s clip lasts 2 s.
    EXPECT_EQ(m.IdlePitchedPlayers(), (std::vector<AudioSource*>{shortSource, midSource, longSource}));
    EXPECT_TRUE(longSource->IsPlaying());
    // Takes the front of the idle list and gives that source the new pitch.
    m.PlaySfx("mid", 0.8f);
    EXPECT_EQ(SourcesOn(m), 5u);
    EXPECT_EQ(shortSource->Pitch(), 0.8f);
    EXPECT_TRUE(shortSource->IsPlaying());
    EXPECT_EQ(m.IdlePitchedPlayers(), (std::vector<AudioSource*>{midSource, longSource}));
    // Four at once, with three idle: one more source.
    for (int i = 0; i < 3; ++i)
        m.PlaySfx("mid", 1.0f);
    EXPECT_EQ(SourcesOn(m), 6u);
}

TEST_F(SoundManagerTest, MusicIsKeyedTheSameKeyChangesNothingAndAnotherReplacesIt) {
    Wav("Sound/music", 1.0);
    Wav("Sound/boss", 1.0);
    SoundManager& m = Make();
    AudioSource& player = *m.MusicPlayer();
    m.PlayMusic("music", true, 0.0f);
    EXPECT_TRUE(m.IsMusicPlaying("music"));
    // Keys are compared with their case.
    EXPECT_FALSE(m.IsMusicPlaying("Music"));
    EXPECT_TRUE(player.Loop());
    EXPECT_EQ(Started(), 1u);
    Eighths(4);
    // Half a second into the track. A repeated key is ignored whole: neither the new loop flag nor
    // the delay is applied.
    m.PlayMusic("music", false, 3.0f);
    EXPECT_TRUE(player.Loop());
    EXPECT_EQ(Started(), 1u) << "no restart";
    EXPECT_EQ(player.Clip()->Name(), "music");

    m.PlayMusic("boss", false, 0.5f);
    // The key changes at the call, although the track itself starts after its delay of 0.5 s.
    EXPECT_TRUE(m.IsMusicPlaying("boss"));
    EXPECT_FALSE(player.Loop());
    EXPECT_EQ(player.Clip()->Name(), "boss");
    EXPECT_EQ(player.VoiceCount(), 1u) << "the old track stopped; the new one waits";
    EXPECT_EQ(Started(), 1u);
    // Four frames of an eighth are exactly that delay, so the waiting voice now counts as started.
    Eighths(4);
    EXPECT_EQ(Started(), 2u);
    // One more second plays the unlooped track to its end.
    Eighths(8);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(m.IsMusicPlaying("boss")) << "a track that ran out is still the current one";
    m.ResumeMusic();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(Started(), 3u);
    m.ResumeMusic();  // playing: nothing
    EXPECT_EQ(Started(), 3u);
}

// The switch is read when music is started or resumed. Turning it off neither stops the track
// already playing nor lets another key take its place.
TEST_F(SoundManagerTest, TheMusicSwitchGuardsStartAndResumeButNotWhatPlays) {
    Wav("Sound/music", 1.0);
    Wav("Sound/boss", 1.0);
    SoundManager& m = Make();
    m.PlayMusic("music", false, 0.0f);
    Prefs().SetMusicOn(false);
    EXPECT_TRUE(m.MusicPlayer()->IsPlaying());
    m.PlayMusic("boss", true, 0.0f);
    EXPECT_EQ(m.CurrentMusicKey(), "music");
    // 1.125 s lets the 1 s track run out, so the resume below has something to restart and is held
    // back by the switch alone.
    Eighths(9);
    m.ResumeMusic();
    EXPECT_FALSE(m.MusicPlayer()->IsPlaying());
    Prefs().SetMusicOn(true);
    // Unlike running out, stopping clears the current key. That is why the resume below does
    // nothing and why "music" can then start anew.
    m.StopMusic();
    for (const char* key : {"music", "boss", ""})
        EXPECT_FALSE(m.IsMusicPlaying(key)) << key;
    m.ResumeMusic();
    EXPECT_FALSE(m.MusicPlayer()->IsPlaying());
    m.PlayMusic("music", true, 0.0f);  // no longer current, so it starts again
    EXPECT_TRUE(m.MusicPlayer()->IsPlaying());
    // Acts on the player right away, without a new start.
    m.SetLoopMusic(false);
    EXPECT_FALSE(m.MusicPlayer()->Loop());
}

// With two sources present, the first plays effects and the second music. With just one, the
// manager adds two of its own behind it, three in all, and plays nothing on the one it found.
TEST_F(SoundManagerTest, SourcesAlreadyOnTheObjectServeWhenThereAreTwoAndOneAloneIsLeftIdle) {
    SoundManager& two = Make(2);
    auto onTwo = two.gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(onTwo.size(), 2u);
    EXPECT_EQ(two.SfxPlayer(), onTwo[0]);
    EXPECT_EQ(two.MusicPlayer(), onTwo[1]);

    Wav("Sound/beep", 0.5);
    SoundManager& one = Make(1);
    auto onOne = one.gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(onOne.size(), 3u);
    EXPECT_EQ(one.SfxPlayer(), onOne[1]);
    EXPECT_EQ(one.MusicPlayer(), onOne[2]);
    one.PlaySfx("beep");
    one.PlayMusic("beep", true, 0.0f);
    EXPECT_FALSE(onOne[0]->IsPlaying());
}

// A clip is cached under the last part of its path, so "Sound/gate" and "Sound/Other/gate" clash.
// The first bad entry ends the reading: clips before it stay cached and those after it are not
// loaded, which is why "pickup" is missing in the second case.
TEST_F(SoundManagerTest, ListedClipsAreCachedByAssetNameAndABadEntryStopsTheList) {
    Wav("Sound/gate", 0.5);
    Wav("Sound/pickup", 0.5);
    Wav("Sound/Other/gate", 0.5);
    struct Case {
        std::vector<std::string> clips;
        std::vector<std::string> cached;  // keys that play once the files are gone
        // The index in brackets is the entry's place in the list; nullptr means that no error may
        // be logged.
        const char* error;
    } cases[] = {
        {{"Sound/gate", "Sound/pickup"}, {"gate", "pickup"}, nullptr},
        {{"Sound/gate", "Sound/Other/gate", "Sound/pickup"},
         {"gate"},
         "[1]: a clip named 'gate' is already in the list"},
        {{"Sound/pickup", "", "Sound/gate"}, {"pickup"}, "[1]: the entry is empty"},
        {{"Sound/none", "Sound/gate"}, {}, "[0]: resource 'Sound/none'"},
    };
    // Each round deletes the assets, so a copy is kept to restore them from.
    const std::filesystem::path saved = dataDir / "saved";
    std::filesystem::copy(Assets(), saved, std::filesystem::copy_options::recursive);
    for (const Case& c : cases) {
        std::filesystem::remove_all(Assets());
        std::filesystem::copy(saved, Assets(), std::filesystem::copy_options::recursive);
        // Has to exist before Make, since the list is read while the manager is being activated.
        engine::LogCapture log;
        SoundManager& m = Make(0, c.clips);
        // A bad list does not keep the manager from getting its two players.
        EXPECT_EQ(SourcesOn(m), 2u);
        if (c.error) {
            ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
            EXPECT_NE(log.Lines(engine::LogLevel::Error)[0].find(std::string("field 'clips' ") + c.error),
                      std::string::npos)
                << log.Lines(engine::LogLevel::Error)[0];
        } else {
            EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
        }
        // With the files gone, only a cached clip can still play.
        std::filesystem::remove_all(Assets());
        for (const char* key : {"gate", "pickup"}) {
            // The total runs on through the rounds, so each key is judged by the difference.
            const std::uint64_t before = Started();
            m.PlaySfx(key);
            const bool cached = std::find(c.cached.begin(), c.cached.end(), key) != c.cached.end();
            EXPECT_EQ(Started() - before, cached ? 1u : 0u) << key;
        }
        engine::Destroy(m.gameObject());
        Frames(1);
    }
}

// Five calls leave three lines: the key without a clip starts nothing, and the repeated music key
// changes nothing. The delayed music is traced at the call, not a second later, so all lines carry
// frame 0.
TEST_F(SoundManagerTest, EachSoundThatStartsIsTraced) {
    Wav("Sound/beep", 0.5);
    SoundManager& m = Make();
    engine::Trace::OpenInMemory();
    m.PlaySfx("beep");
    m.PlaySfx("beep", 1.25f);
    m.PlaySfx("none");
    m.PlayMusic("beep", true, 1.0f);
    m.PlayMusic("beep", true, 1.0f);
    const std::string text = engine::Trace::TakeText();
    engine::Trace::Close();
    EXPECT_EQ(
        text,
        "{\"t\":0.0000,\"frame\":0,\"event\":\"sound\",\"key\":\"beep\",\"pitch\":1,\"music\":false}\n"
        "{\"t\":0.0000,\"frame\":0,\"event\":\"sound\",\"key\":\"beep\",\"pitch\":1.25,\"music\":false}\n"
        "{\"t\":0.0000,\"frame\":0,\"event\":\"sound\",\"key\":\"beep\",\"pitch\":1,\"music\":true}\n");
}

// Keeps the settings of GameWorldTest, so clips come from there and not from a folder made by the
// test.
class ShippedSoundsTest : public testing_support::GameWorldTest {};

// The bounds catch a clip that is all but empty and an effect far too long: longer than 0.02 s for
// each, under 1.5 s for effects and under 30 s for the music.
TEST_F(ShippedSoundsTest, EveryKeyTheGameUsesHasItsClip) {
    for (std::string_view key : {SoundKeys::Gate, SoundKeys::Pickup, SoundKeys::Upgrade,
                                 SoundKeys::TaskSuccess, SoundKeys::TaskFailure, SoundKeys::BoxerBlow,
                                 SoundKeys::CharacterHit, SoundKeys::ButtonClick, SoundKeys::GameplayMusic}) {
        auto clip = engine::AudioClip::Load("Sound/" + std::string(key));
        // Asserted because Value() below is usable only after a successful load.
        ASSERT_TRUE(clip) << clip.Error();
        EXPECT_GT(clip.Value()->Length(), 0.02f) << key;
        EXPECT_LT(clip.Value()->Length(), key == SoundKeys::GameplayMusic ? 30.0f : 1.5f) << key;
    }
}

}  // namespace
