/*
 * Checks the three sound and vibration switches, both in memory and in the key-value store behind
 * them. A Preference takes its values from the store when it is created, and each setter writes
 * its own key. The tests therefore change one side, restart the world on the same data and look at
 * the other.
 */
#include "game/data/Preference.h"

#include <gtest/gtest.h>

#include "engine/io/KeyValueStore.h"
#include "support/GameWorld.h"

using namespace Pelorin;
using engine::KeyValueStore;

namespace {

class PreferenceTest : public testing_support::GameWorldTest {
protected:
    // A new run on the same data folder: the old World writes its store as it shuts down.
    Preference& Restart() {
        // The order matters: the old world saves its store first, the singletons are dropped next,
        // and the new Preference then reads what was saved. References to the earlier Preference
        // must not be used afterwards.
        world.reset();
        detail::ResetSingletonsForTests();
        MakeWorld();
        return *Preference::Instance();
    }
    // Looked up on each call, because Restart replaces the world.
    static KeyValueStore& Store() { return KeyValueStore::Current(); }
};

TEST_F(PreferenceTest, AFirstRunHasEverythingOnAndWritesNoKey) {
    Preference& p = *Preference::Instance();
    EXPECT_TRUE(p.SfxOn());
    EXPECT_TRUE(p.MusicOn());
    EXPECT_TRUE(p.VibrationOn());
    Frames(2);
    Preference& again = Restart();
    EXPECT_TRUE(again.SfxOn() && again.MusicOn() && again.VibrationOn());
    // Even after a restart no key exists, so the defaults are not written to the store.
    for (const char* key : {"Sfx", "Music", "Vibration"})
        EXPECT_FALSE(Store().HasKey(key)) << key;
}

TEST_F(PreferenceTest, StoredValuesAboveZeroMeanOn) {
    struct Case {
        int stored;
        bool on;
    };
    // The test is "above zero", not "non-zero": 5 is on and -1 is off.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{5, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        Store().SetInt("Sfx", c.stored);
        Store().SetInt("Music", c.stored);
        Store().SetInt("Vibration", c.stored);
        // The restart is what makes the values just stored reach a Preference.
        Preference& p = Restart();
        EXPECT_EQ(p.SfxOn(), c.on);
        EXPECT_EQ(p.MusicOn(), c.on);
        EXPECT_EQ(p.VibrationOn(), c.on);
        EXPECT_EQ(Store().GetInt("Music"), c.stored) << "reading writes nothing back";
    }
}

TEST_F(PreferenceTest, EachSwitchIsStoredAtOnceAndHoldsAfterARestart) {
    Preference& p = *Preference::Instance();
    p.SetMusicOn(false);
    EXPECT_FALSE(p.MusicOn());
    // The fallback 7 is a value no switch writes, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(Store().GetInt("Music", 7), 0);
    EXPECT_FALSE(Store().HasKey("Sfx")) << "only the switch that was set";

    p.SetSfxOn(false);
    EXPECT_EQ(Store().GetInt("Sfx", 7), 0);
    p.SetSfxOn(true);
    EXPECT_EQ(Store().GetInt("Sfx", 7), 1);
    p.SetVibrationOn(false);
    EXPECT_EQ(Store().GetInt("Vibration", 7), 0);

    // Sfx was switched off and on again, so the last value written is the one that returns.
    Preference& again = Restart();
    EXPECT_TRUE(again.SfxOn());
    EXPECT_FALSE(again.MusicOn());
    EXPECT_FALSE(again.VibrationOn());
}

}  // namespace
