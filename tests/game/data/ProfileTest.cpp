/*
 * Plays whole runs of the game against a save file on disk to check how the player profile loads,
 * repairs, changes and writes its record. A typical test plants bytes at save.dat, restarts the
 * world so that the profile loads them, changes the profile through its setters, runs a frame so
 * that the pending change is written, and then reads the file back or restarts again. The clock,
 * the settings, the injected I/O faults and the event pointer are shared by the whole process, so
 * the fixture clears them after each test. A restart replaces the profile, so a reference taken
 * before it must not be used afterwards.
 */
#include "game/data/Profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonUtility.h"
#include "engine/io/SetAside.h"
#include "game/data/SaveFileTestSupport.h"
#include "game/frame/EventManager.h"
#include "support/GameWorld.h"

using namespace Pelorin;
using namespace save_test;
namespace fs = std::filesystem;

namespace {

// The same moment is spelled out as text in ExpectNewRecord and NewRecordJson, so all three must
// change together. It has no fraction of a second, which lets it survive the trip through the text
// form and compare equal again.
LocalClock::TimePoint FixedNow() {
    using namespace std::chrono;
    return LocalClock::TimePoint(local_days(year(2024) / March / 7) + hours(14) + minutes(5) + seconds(9));
}

// The bus handlers are plain functions without state of their own, so they reach the running
// test's list through this pointer. It is null outside a test, and RecordEvent then drops the
// event.
std::vector<EventType>* g_events = nullptr;
void RecordEvent(EventType type) {
    if (g_events) g_events->push_back(type);
}
// The payload is ignored: the tests compare only which events arrive and in what order.
void OnVip(const std::any&) {
    RecordEvent(EventType::VipChanged);
}
void OnCoins(const std::any&) {
    RecordEvent(EventType::CoinAmountChanged);
}

// Fixture that can play several runs of the game in one test, all on the same data folder, while
// it controls the clock and collects the events the profile sends.
class ProfileTest : public testing_support::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The clock is fixed before the test body asks for the profile, because a new profile
        // stamps its firstTime from it.
        LocalClock::SetForTesting(&FixedNow);
        g_events = &events;
    }
    void TearDown() override {
        // The pointer is cleared first, so an event delivered while the world is torn down is
        // dropped, not recorded. The fault hooks, clock and settings outlive the world and would
        // leak into the next test if a failed ASSERT had skipped a test's own cleanup.
        g_events = nullptr;
        engine::AtomicFile::ClearFaultForTesting();
        engine::ClearReadFailureForTesting();
        engine::ClearSetAsideFailureForTesting();
        LocalClock::SetForTesting(nullptr);
        engine::Settings::Clear();
        GameWorldTest::TearDown();
    }

    fs::path SavePath() const { return dataDir / "save.dat"; }
    fs::path BadPath() const { return dataDir / "save.dat.bad"; }

    // A new run of the game on the same data folder, the profile created at once.
    Profile& Restart() {
        // The old world goes first and the singletons are reset after it. Without the reset,
        // Profile::Instance() at the end would hand back the earlier profile instead of loading
        // the file again.
        world.reset();
        detail::ResetSingletonsForTests();
        MakeWorld();
        scenes = &testing_support::InstallCodeScenes(*world);
        return *Profile::Instance();
    }
    Profile& Start(std::string_view json) {
        // The record is enciphered under the default pass phrase, so a test that has set another
        // phrase must clear the setting before it calls this, or the load will not decipher it.
        WriteRecord(SavePath(), json);
        return Restart();
    }
    // Subscriptions belong to the current run's bus. After Restart() a test has to call this again
    // to go on receiving events.
    void ListenForEvents() {
        EventManager& bus = *EventManager::Instance();
        bus.Subscribe(EventType::VipChanged, EventManager::Handler::Of(&OnVip));
        bus.Subscribe(EventType::CoinAmountChanged, EventManager::Handler::Of(&OnCoins));
    }
    // Runs frames until the bus has delivered everything queued.
    void DeliverEvents() {
        // Each of these frames also runs the profile's save step, so a pending change can reach
        // the disk here. With nothing queued no frame runs at all.
        while (EventManager::Instance()->QueuedEvents() > 0)
            Frames(1);
    }

    std::vector<EventType> events;
};

// Holds only for a profile made while the clock stood at FixedNow(). The ASSERT leaves just this
// helper, so the calling test goes on after it fails.
void ExpectNewRecord(const Profile& p) {
    EXPECT_EQ(p.CoinAmount(), 0);
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(p.PlayCount(), 0);
    EXPECT_EQ(p.TabletAmount(), 1);
    ASSERT_TRUE(p.Data());
    EXPECT_EQ(p.Data()->skins, (std::vector<std::string>{"Humanoid", "Boy", "Girl"}));
    EXPECT_EQ(p.CurrentSkinIndex(), 1);
    EXPECT_EQ(p.CurrentSkin(), "Boy");
    EXPECT_EQ(p.Data()->firstTime, "03/07/2024 14:05:09");
    EXPECT_EQ(p.FirstOpenTime(), FixedNow());
}

}  // namespace

// Without a file the profile is made in memory and only marked as modified; the write is left to
// the frame step. The second half checks that the record so written loads again without needing
// repair.
TEST_F(ProfileTest, NoFileGivesANewProfileWrittenAtTheNextFrameInTheExactLayout) {
    Profile& p = *Profile::Instance();
    ExpectNewRecord(p);
    EXPECT_TRUE(p.Modified());
    EXPECT_FALSE(fs::exists(SavePath())) << "nothing is written before the per-frame step";

    Frames(1);
    ASSERT_TRUE(fs::exists(SavePath()));
    const std::string file = ReadBytes(SavePath());
    EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos)
        << "one line of Base64, no line break at the end";
    EXPECT_EQ(ReadRecord(SavePath()), NewRecordJson);
    EXPECT_FALSE(fs::exists(BadPath()));
    // The permission bits must be exactly owner read and write (0600), so a bit for the group or
    // for others fails the comparison.
    EXPECT_EQ(fs::status(SavePath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Each write enciphers with a fresh salt, so even an unchanged record would give other bytes
    // if written again. Equal bytes therefore prove that no write took place, and other tests here
    // rely on the same effect.
    Frames(3);
    EXPECT_EQ(ReadBytes(SavePath()), file) << "no change, no write";
    ExpectNewRecord(Restart());
    EXPECT_FALSE(Profile::Instance()->Modified()) << "a whole record read back needs no repair";
}

// Each of these is treated as no save at all; the old file is kept as save.dat.bad before the new record
// takes its place, and the warning says what was wrong with it (only a text that does not decipher brings
// up the pass phrase).
TEST_F(ProfileTest, UnusableSaveGivesANewProfileAndIsKeptBesideIt) {
    // This valid text is the raw material for the damaged cases below, which cut it in half or
    // break it in the middle.
    const std::string good = Security::Encrypt(R"({"nCoins":50,"level":3})", Profile::DefaultPassphase);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const char* notARecord = "it does not hold a profile record";
    // The cases fail at successive stages: an empty text, the Base64 form, the cipher length, the
    // deciphering, and then the shape of the JSON and its member types. For example, 4294967296 is
    // 2 to the power 32, which a 32-bit level cannot hold, and it rejects the whole record instead
    // of being cut down to 0. Each reason is matched as the start of the logged one, so it may
    // stop before the closing bracket.
    const Case cases[] = {
        {"arbitrary text", "hello, this is not a save file\n",
         "it is not a save file (its text is not Base64)"},
        {"empty file", "", "it is empty"},
        {"only a line break", "\xEF\xBB\xBF\r\n", "it is empty"},
        {"cut short", good.substr(0, good.size() / 2), "it is damaged (cipher text is too short"},
        {"a line break inside", good.substr(0, 40) + "\n" + good.substr(40),
         "it is not a save file (its text is not Base64)"},
        {"another pass phrase", FixedCipherText(R"({"nCoins":50})", "another phrase"),
         "it does not decipher with the configured pass phrase (profile.passphrase)"},
        {"not JSON", Security::Encrypt("nCoins=50", Profile::DefaultPassphase), notARecord},
        {"JSON but not an object", Security::Encrypt("[50,3]", Profile::DefaultPassphase), notARecord},
        {"JSON null", Security::Encrypt("null", Profile::DefaultPassphase), notARecord},
        {"a member of the wrong type", Security::Encrypt(R"({"nCoins":"many"})", Profile::DefaultPassphase),
         notARecord},
        {"a number out of range", Security::Encrypt(R"({"level":4294967296})", Profile::DefaultPassphase),
         notARecord},
        {"a skin that is not text", Security::Encrypt(R"({"skins":["Boy",7]})", Profile::DefaultPassphase),
         notARecord},
        {"not UTF-8", Security::Encrypt("{\"firstTime\":\"\xff\"}", Profile::DefaultPassphase), notARecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy of the previous case has to go, otherwise the name save.dat.bad would be taken
        // and this case's copy would get a numbered name instead.
        fs::remove(BadPath());
        WriteBytes(SavePath(), c.bytes);
        // The capture starts before the restart because the reason is logged while the profile
        // loads.
        engine::LogCapture log;
        Profile& p = Restart();
        ExpectNewRecord(p);
        EXPECT_EQ(ReadBytes(SavePath()), c.bytes) << "untouched until the first write";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cannot be used: " + std::string(c.why)), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "pass phrase"),
                  std::string_view(c.name) == "another pass phrase" ? 1 : 0);
        EXPECT_FALSE(log.Contains(Profile::DefaultPassphase));

        // The move happens together with the first write, not at loading: this one frame sets the
        // old file aside and then puts the new record in its place.
        Frames(1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "was set aside as '" + BadPath().string() + "'"), 1);
        EXPECT_EQ(ReadBytes(BadPath()), c.bytes);
        EXPECT_EQ(ReadRecord(SavePath()), NewRecordJson);
        Frames(1);
        EXPECT_EQ(ReadBytes(BadPath()), c.bytes) << "set aside once, not at every write";
    }
}

// Editors and file tools add a byte-order mark and line breaks; the text between them is still the save. The
// file is left as it is until the next change writes it back in its exact form.
TEST_F(ProfileTest, AByteOrderMarkAndWhitespaceAroundTheTextAreSkipped) {
    // The record needs no repair (level and tablets are at least 1, the skin list is not empty),
    // so a modified profile after loading could only come from the added bytes.
    const std::string record =
        R"({"nCoins":50,"level":3,"playCount":2,"nTablets":1,"firstTime":"01/02/2023 03:04:05",)"
        R"("skins":["Boy"],"currentSkin":0})";
    const std::string good = Security::Encrypt(record, Profile::DefaultPassphase);
    const std::string bom = "\xEF\xBB\xBF";
    const std::string cases[] = {
        good + "\n",        good + "\r\n", bom + good, bom + good + "\n", " \t\n" + good + "\n\n  ",
        bom + "\r\n" + good};
    for (const std::string& bytes : cases) {
        // The label shows the first four and last three bytes in escaped form, since the cases
        // differ only in characters that would not be visible in a failure message.
        SCOPED_TRACE(::testing::PrintToString(bytes.substr(0, 4)) + "..." +
                     ::testing::PrintToString(bytes.substr(bytes.size() - 3)));
        WriteBytes(SavePath(), bytes);
        engine::LogCapture log;
        Profile& p = Restart();
        EXPECT_EQ(p.CoinAmount(), 50);
        EXPECT_EQ(p.Level(), 3);
        EXPECT_FALSE(p.Modified());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        Frames(1);
        EXPECT_EQ(ReadBytes(SavePath()), bytes) << "read, not rewritten";
        // A real change is needed to get a write; it replaces the padded file with the exact form,
        // and the restart below shows that this form loads too.
        p.SetCoinAmount(51);
        Frames(1);
        const std::string written = ReadBytes(SavePath());
        EXPECT_EQ(
            written.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos)
            << "written back as one line of Base64 alone";
        EXPECT_EQ(Restart().CoinAmount(), 51);
        EXPECT_FALSE(fs::exists(BadPath()));
    }
}

// Two unusable saves in a row (a mistyped pass phrase for one run, then the right one) each get a copy of
// their own, so the player's original can always be brought back.
TEST_F(ProfileTest, SetAsideCopiesAreNumberedSoTheOriginalIsNeverLost) {
    Profile& original = Start(R"({"nCoins":500,"level":9,"skins":["Boy"]})");
    // The change makes the game write the file itself, and the 7 serves as a mark to recognise the
    // original by at the end.
    original.SetPlayCount(7);
    Frames(1);
    const std::string originalBytes = ReadBytes(SavePath());

    // Under the wrong phrase the original does not decipher, so it moves to save.dat.bad and a new
    // record enciphered with 'typo' takes its place. Once the setting is cleared, that record is
    // the unreadable one and moves to save.dat.2.bad, since the first name is taken.
    engine::Settings::Set(Profile::PassphaseSetting, "typo");
    EXPECT_EQ(Restart().CoinAmount(), 0);
    Frames(1);
    engine::Settings::Clear();
    EXPECT_EQ(Restart().CoinAmount(), 0) << "the file under 'typo' does not read either";
    Frames(1);
    EXPECT_EQ(ReadBytes(BadPath()), originalBytes) << "the original, not replaced";
    // The second copy reads only under 'typo'. A find result of 0 means the record begins with
    // this text, that is, with no coins.
    EXPECT_EQ(ReadRecord(dataDir / "save.dat.2.bad", "typo").find(R"({"nCoins":0,)"), 0u);
    EXPECT_EQ(Restart().CoinAmount(), 0);
    Frames(1);
    EXPECT_FALSE(fs::exists(dataDir / "save.dat.3.bad")) << "a good save is not set aside";

    // Bringing the original back.
    fs::rename(BadPath(), SavePath());
    EXPECT_EQ(Restart().CoinAmount(), 500);
    EXPECT_EQ(Profile::Instance()->PlayCount(), 7);
}

// A save that is there but cannot be read at the moment (an I/O error, no permission) is not a damaged
// save: it is left alone, the game plays with a profile for this run only and never writes over it.
TEST_F(ProfileTest, ASaveThatCannotBeReadNowIsLeftAloneAndThisRunIsNotSaved) {
    for (const int error : {EIO, EACCES, EMFILE}) {
        SCOPED_TRACE(error);
        // Each round plants the record anew, so the 42 coins expected at the end do not depend on
        // the round before.
        Profile& first = Start(R"({"nCoins":42,"skins":["Boy"]})");
        ASSERT_EQ(first.CoinAmount(), 42);
        const std::string bytes = ReadBytes(SavePath());
        // The failure covers only the restart, during which the profile reads its file. It is
        // lifted straight afterwards, so the rest of the run shows that the decision not to save
        // holds even though reading would work again.
        engine::InjectReadFailureForTesting(error);
        engine::LogCapture log;
        Profile& p = Restart();
        engine::ClearReadFailureForTesting();
        ExpectNewRecord(p);
        EXPECT_EQ(
            log.Count(engine::LogLevel::Warning, "cannot be read now (" + std::string(std::strerror(error))),
            1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                            "it is left as it is, and the profile lasts for this run only"),
                  1);
        // Both ways to a write are tried: a change followed by frames, and a direct call to
        // Save(), which has to report false.
        p.SetCoinAmount(3);
        Frames(3);
        EXPECT_FALSE(p.Save());
        EXPECT_EQ(ReadBytes(SavePath()), bytes) << "never written over";
        EXPECT_FALSE(fs::exists(BadPath()));
        EXPECT_EQ(Restart().CoinAmount(), 42) << "the next run reads it";
    }
}

// A directory under the save's name would keep the new file from taking that name. The nested
// folder shows that the whole tree was moved, not that an empty directory was made under the new
// name.
TEST_F(ProfileTest, ADirectoryInPlaceOfTheSaveIsMovedAsideToo) {
    fs::create_directories(SavePath() / "inside");
    Profile& p = Restart();
    ExpectNewRecord(p);
    Frames(1);
    EXPECT_TRUE(fs::is_directory(BadPath() / "inside"));
    EXPECT_EQ(ReadRecord(SavePath()), NewRecordJson);
}

// On a read-only data folder the unusable save can be neither moved nor replaced: the log says just that,
// and claims no copy that was not made.
TEST_F(ProfileTest, AnUnusableSaveThatCannotBeMovedAsideIsNeverOverwritten) {
    WriteBytes(SavePath(), "damaged");
    engine::InjectSetAsideFailureForTesting(EROFS);
    engine::LogCapture log;
    Profile& p = Restart();
    // Two attempts are made to write: first the new record that is pending from loading, then the
    // coin change. Both must leave the damaged file alone, and as each may log its own warning,
    // the counts below are lower bounds.
    Frames(2);
    p.SetCoinAmount(5);
    Frames(2);
    EXPECT_EQ(ReadBytes(SavePath()), "damaged");
    EXPECT_FALSE(fs::exists(BadPath()));
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "could not be moved"), 1);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "Read-only file system"), 1);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "it is left as it is and not written over"), 1);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("kept as"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("set aside as"), std::string::npos) << line.text;
    }

    // Unlike a failed read, a failed move does not end saving for the run. The next change tries
    // again, moves the damaged file away and writes the record with 6 coins.
    engine::ClearSetAsideFailureForTesting();
    p.SetCoinAmount(6);
    Frames(1);
    EXPECT_EQ(ReadBytes(BadPath()), "damaged");
    EXPECT_EQ(Security::Decrypt(ReadBytes(SavePath()), Profile::DefaultPassphase).find(R"({"nCoins":6,)"),
              0u);
}

// Loading repairs only an empty skin list, a level below 1 and tablets below 1; everything else stays as
// read.
TEST_F(ProfileTest, LoadingRepairsWhatNeedsItAndNothingElse) {
    // One stored JSON text and the record it should load as. The last member tells whether loading
    // had to repair something, which marks the profile as modified and leads to a write at the
    // next frame.
    struct Case {
        const char* name;
        const char* json;
        UserData expected;
        bool written;
    };
    const std::vector<std::string> defaults{"Humanoid", "Boy", "Girl"};
    // The expected values follow the order of the JSON members: coins, level, play count, tablets,
    // first time, skins and current skin. An empty or null skin list is replaced by the defaults
    // and the selection set to 1, so the stored 5 is dropped; a list with entries keeps its index
    // unchecked, so 7 stays beside a single skin. A missing currentSkin reads as 0, and a missing
    // firstTime stays empty instead of being stamped with the clock.
    const Case cases[] = {
        {"whole record, odd values kept",
         R"({"nCoins":-5,"level":3,"playCount":-2,"nTablets":2,"firstTime":"","skins":["Boy"],"currentSkin":7})",
         {-5, 3, -2, 2, "", {"Boy"}, 7},
         false},
        {"empty skin list",
         R"({"nCoins":9,"level":2,"playCount":4,"nTablets":3,"firstTime":"01/02/2023 03:04:05","skins":[],"currentSkin":5})",
         {9, 2, 4, 3, "01/02/2023 03:04:05", defaults, 1},
         true},
        {"null skin list", R"({"nCoins":1,"skins":null})", {1, 1, 0, 1, "", defaults, 1}, true},
        {"level 0, tablets -3",
         R"({"level":0,"nTablets":-3,"skins":["Girl"]})",
         {0, 1, 0, 1, "", {"Girl"}, 0},
         true},
        {"level -7 only", R"({"level":-7,"skins":["Girl"]})", {0, 1, 0, 1, "", {"Girl"}, 0}, true},
        {"members missing: new-record values, no firstTime",
         R"({"nCoins":12,"skins":["Boy","Girl"]})",
         {12, 1, 0, 1, "", {"Boy", "Girl"}, 0},
         false},
        {"empty object", "{}", {0, 1, 0, 1, "", defaults, 1}, true},
        {"unknown members ignored, the order of members free",
         R"({"gems":3,"skins":["Boy"],"nCoins":4,"extra":{"a":[1,2]}})",
         {4, 1, 0, 1, "", {"Boy"}, 0},
         false},
        {"integers written as 3.0", R"({"nCoins":3.0,"skins":["Boy"]})", {3, 1, 0, 1, "", {"Boy"}, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(BadPath());
        Profile& p = Start(c.json);
        const std::string before = ReadBytes(SavePath());
        ASSERT_TRUE(p.Data());
        EXPECT_EQ(*p.Data(), c.expected);
        EXPECT_EQ(p.Modified(), c.written);
        Frames(1);
        // A repaired record is compared as JSON, because its cipher text differs at every write.
        // One that needed no repair must keep the very same bytes.
        if (c.written)
            EXPECT_EQ(ReadRecord(SavePath()), engine::JsonUtility::ToJson(c.expected));
        else
            EXPECT_EQ(ReadBytes(SavePath()), before);
        EXPECT_FALSE(fs::exists(BadPath())) << "a record that was read is not set aside";
    }
}

TEST_F(ProfileTest, NumbersAndNamesKeepTheirBounds) {
    Profile& p = *Profile::Instance();
    Frames(1);
    // SetLevel raises values below 1 to 1, so 0 and -7 both give 1 while 12 is kept. The setters
    // tried below it store negative numbers as given.
    for (const auto& [set, expected] : std::vector<std::pair<int, int>>{{0, 1}, {-7, 1}, {12, 12}}) {
        p.SetLevel(set);
        EXPECT_EQ(p.Level(), expected) << set;
    }
    p.SetTabletAmount(-4);
    EXPECT_EQ(p.TabletAmount(), -4) << "only loading lifts tablets";
    p.SetPlayCount(-1);
    EXPECT_EQ(p.PlayCount(), -1);
    p.SetCoinAmount(-30);
    EXPECT_EQ(p.CoinAmount(), -30);
    // The -4 tablets go to disk as they are. The next load lifts them to 1 and marks the profile
    // as modified, while the negative coins and play count come back unchanged.
    Frames(1);
    Profile& again = Restart();
    EXPECT_EQ(again.TabletAmount(), 1);
    EXPECT_EQ(again.PlayCount(), -1);
    EXPECT_EQ(again.CoinAmount(), -30);
    EXPECT_EQ(again.Level(), 12);
    EXPECT_TRUE(again.Modified()) << "the lifted tablets are written back";
}

TEST_F(ProfileTest, SkinsAreSelectedByIndexOrExactNameAndUnlockingSelects) {
    Profile& p = *Profile::Instance();
    // This frame writes the new record and clears the modified mark. Without it the check after
    // the refused changes could not tell them from the pending first write.
    Frames(1);
    ASSERT_FALSE(p.Modified());

    // The list holds three skins, so 0 to 2 are valid and 3 is the first index past the end. A
    // refused index leaves the selection at 1.
    for (int index : {-1, 3, 100}) {
        p.SetCurrentSkinIndex(index);
        EXPECT_EQ(p.CurrentSkinIndex(), 1) << index;
    }
    // Names must match to the letter: another case, a trailing space, an unknown or an empty name
    // leaves "Boy" selected.
    for (const char* name : {"girl", "GIRL", "Robot", "", "Boy "}) {
        p.SetCurrentSkin(name);
        EXPECT_EQ(p.CurrentSkin(), "Boy") << name;
    }
    // A skin already owned and an empty name, including a view with a null pointer, add nothing to
    // the list.
    p.UnlockSkin("Boy");
    p.UnlockSkin("");
    p.UnlockSkin(std::string_view());
    EXPECT_EQ(p.Skins()->size(), 3u);
    EXPECT_FALSE(p.Modified()) << "refused changes mark nothing";

    p.SetCurrentSkin("Girl");
    EXPECT_EQ(p.CurrentSkinIndex(), 2);
    p.SetCurrentSkinIndex(0);
    EXPECT_EQ(p.CurrentSkin(), "Humanoid");
    EXPECT_TRUE(p.Modified());
    Frames(1);

    // Unlocking appends to the list and selects the new entry: after three skins, "Robot" gets
    // index 3.
    p.UnlockSkin("Robot");
    EXPECT_EQ(p.CurrentSkinIndex(), 3);
    EXPECT_EQ(p.CurrentSkin(), "Robot");
    EXPECT_TRUE(p.Modified());
    Frames(1);
    EXPECT_EQ(Restart().CurrentSkin(), "Robot");

    // The list is the record's own: a change through it is seen, but not saved by itself.
    Profile& q = *Profile::Instance();
    // Writing through the pointer goes round the setters, so nothing marks the profile. The new
    // entry can be selected at once, at index 4 behind the four before it, and that selection goes
    // through a setter again.
    q.Skins()->push_back("Ghost");
    EXPECT_FALSE(q.Modified());
    q.SetCurrentSkin("Ghost");
    EXPECT_EQ(q.CurrentSkinIndex(), 4);

    // An index that does not point into the list reads as no skin.
    Profile& r = Start(R"({"skins":["Boy"],"currentSkin":4})");
    // The getter for the name gives an empty text, but the stored index is neither corrected nor
    // reset.
    EXPECT_EQ(r.CurrentSkin(), "");
    EXPECT_EQ(r.CurrentSkinIndex(), 4);
}

TEST_F(ProfileTest, VipIsAnnouncedOnChangeAndNeverSavedCoinsAlwaysAnnounced) {
    Profile& p = *Profile::Instance();
    ListenForEvents();
    Frames(1);
    const std::string saved = ReadBytes(SavePath());

    // The second call changes nothing and sends nothing, so two calls give a single event.
    p.SetVip(true);
    p.SetVip(true);
    EXPECT_TRUE(p.Vip());
    DeliverEvents();
    EXPECT_EQ(events, std::vector<EventType>{EventType::VipChanged});
    EXPECT_FALSE(p.Modified());
    EXPECT_EQ(ReadBytes(SavePath()), saved) << "Vip is never written";
    p.SetVip(false);
    DeliverEvents();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(Restart().Vip()) << "every run starts without it";

    events.clear();
    // The restart destroyed the first profile and its bus, so both the reference and the
    // subscriptions are taken anew, on an empty event list.
    Profile& q = *Profile::Instance();
    ListenForEvents();
    const std::string before = ReadBytes(SavePath());
    q.SetCoinAmount(q.CoinAmount());
    EXPECT_TRUE(q.Modified()) << "the same value still counts as a change";
    DeliverEvents();
    EXPECT_EQ(events, std::vector<EventType>{EventType::CoinAmountChanged});
    // Delivering the event ran a frame, which also saved. The amount is the same as before, yet
    // the bytes differ because of the fresh salt.
    EXPECT_NE(ReadBytes(SavePath()), before);
}

TEST_F(ProfileTest, ManyChangesInOneFrameMakeOneWrite) {
    Profile& p = *Profile::Instance();
    Frames(1);
    const std::string first = ReadBytes(SavePath());
    // All setters run between two frames, so the one write that follows must hold the sum of their
    // effects, including the selection of index 3 made by the unlocking.
    p.SetCoinAmount(10);
    p.SetLevel(2);
    p.SetPlayCount(3);
    p.SetTabletAmount(4);
    p.UnlockSkin("Robot");
    EXPECT_EQ(ReadBytes(SavePath()), first) << "changes only mark the profile";
    Frames(1);
    const std::string second = ReadBytes(SavePath());
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadRecord(SavePath()),
              R"({"nCoins":10,"level":2,"playCount":3,"nTablets":4,"firstTime":"03/07/2024 14:05:09",)"
              R"("skins":["Humanoid","Boy","Girl","Robot"],"currentSkin":3})");
    Frames(5);
    EXPECT_EQ(ReadBytes(SavePath()), second);
}

TEST_F(ProfileTest, FirstOpenTimeReadsTheRecordOrGivesTheCurrentTime) {
    using namespace std::chrono;
    Profile& p = Start(R"({"firstTime":"12/31/2023 23:59:58","skins":["Boy"]})");
    EXPECT_EQ(p.FirstOpenTime(), LocalClock::TimePoint(local_days(year(2023) / December / 31) + hours(23) +
                                                       minutes(59) + seconds(58)));
    // The real clock is needed from here on, because the fallback is compared with the current
    // time and not with the fixed one.
    LocalClock::SetForTesting(nullptr);
    // The stored layout is month first, so the last text asks for month 31 and does not parse.
    // Such a text is kept in the record; only the reading falls back to the clock.
    for (const char* stored : {"", "yesterday", "31/12/2023 23:59:58"}) {
        SCOPED_TRACE(stored);
        Profile& q = Start(std::string(R"({"skins":["Boy"],"firstTime":")") + stored + "\"}");
        EXPECT_EQ(q.Data()->firstTime, stored) << "kept as read";
        const auto a = q.FirstOpenTime();
        const auto b = q.FirstOpenTime();
        EXPECT_LE(a, b);
        // The margin of a minute allows for the time that passes between the two readings on a
        // slow machine.
        EXPECT_LT(abs(floor<seconds>(a) - floor<seconds>(LocalClock::Now())), minutes(1)) << "the current time";
        // A clock that moves on at every reading shows the time is taken anew at each call (the real one may
        // read the same twice: a browser's ticks in milliseconds).
        LocalClock::SetForTesting(+[] {
            // A lambda without captures can keep its count only in a static. Each reading is one
            // second later than the one before, so two calls that both ask the clock can never
            // agree.
            static LocalClock::TimePoint t{};
            return t += seconds(1);
        });
        EXPECT_NE(q.FirstOpenTime(), q.FirstOpenTime()) << "taken anew at each call";
        LocalClock::SetForTesting(nullptr);
    }
}

// Texts beyond ASCII and records whose JSON ends on either side of the cipher's 32-byte blocks come back
// unchanged.
TEST_F(ProfileTest, RecordsRoundTripThroughTheFile) {
    Profile& p = *Profile::Instance();
    // Mixes characters of two, three and four bytes in UTF-8 with a quote, a backslash and a tab,
    // which JSON has to escape.
    const std::string wide = "Снеговик ☃ 雪 🎮 \"quoted\" back\\slash\ttab";
    p.UnlockSkin(wide);
    Frames(1);
    EXPECT_EQ(Restart().CurrentSkin(), wide);

    // The skins pile up from round to round. Each name adds its own length plus two quotes and a
    // comma, so "a" adds four bytes and "bb" five, and the end of the JSON keeps shifting against
    // the block size.
    for (std::size_t extra = 0; extra < 34; ++extra) {
        Profile& q = *Profile::Instance();
        // After 26 rounds the letters start again, but the length still differs: round 26 gives 27
        // times 'a'. A repeated name would be refused as already owned and nothing would be
        // written.
        const std::string name(extra + 1, static_cast<char>('a' + extra % 26));
        q.UnlockSkin(name);
        Frames(1);
        const std::string json = engine::JsonUtility::ToJson(*q.Data());
        SCOPED_TRACE(json.size());
        EXPECT_EQ(ReadRecord(SavePath()), json);
        const UserData saved = *q.Data();  // q goes with its World
        EXPECT_EQ(*Restart().Data(), saved);
    }
}

TEST_F(ProfileTest, TheTraceSaysWhetherTheProfileWasReadOrMadeAnew) {
    engine::Trace::OpenInMemory();
    Restart();
    Frames(1);  // saved
    Restart();
    std::filesystem::remove(SavePath());
    Restart();
    const std::string trace = engine::Trace::TakeText();
    // The trace is closed before the first ASSERT, so a failure below does not leave it open for
    // later tests.
    engine::Trace::Close();
    const std::string firstTime = LocalClock::Format(FixedNow());
    const std::string made = R"("event":"profile","action":"new"})";
    const std::string read = R"("event":"profile","action":"read","firstTime":")" + firstTime + "\"}";
    // Each search starts where the previous one matched, which checks the order as well: made
    // anew, then read, then made anew again.
    const std::size_t first = trace.find(made);
    ASSERT_NE(first, std::string::npos) << trace;
    const std::size_t again = trace.find(read, first);
    ASSERT_NE(again, std::string::npos) << trace;
    EXPECT_NE(trace.find(made, again), std::string::npos) << "the save gone, a new one" << trace;
}

TEST_F(ProfileTest, ThePassPhraseIsASettingAndIsNeverLogged) {
    // The phrase is set before the profile is first created, so loading and writing both use it.
    engine::Settings::Set(Profile::PassphaseSetting, "a phrase of our own");
    EXPECT_EQ(Profile::Passphase(), "a phrase of our own");
    Profile::Instance()->SetCoinAmount(77);
    Frames(1);
    EXPECT_EQ(ReadRecord(SavePath(), "a phrase of our own").find(R"({"nCoins":77,)"), 0u);
    // Under the built-in phrase the game's own save (a fresh salt each write) fails its padding, or about
    // once in 256 writes deciphers to garbage; either way it is not the record.
    bool readsUnderBuiltIn = false;
    // A SecurityError is the usual outcome here and counts as not readable, so the flag simply
    // stays false.
    try {
        readsUnderBuiltIn = ReadRecord(SavePath()).find(R"({"nCoins":77,)") == 0;
    } catch (const SecurityError&) {
    }
    EXPECT_FALSE(readsUnderBuiltIn);
    EXPECT_EQ(Restart().CoinAmount(), 77);

    // Back to the built-in phrase: the file is unreadable, set aside, and the phrase shows up nowhere.
    engine::Settings::Clear();
    EXPECT_EQ(Profile::Passphase(), "Ruto5067");
    // The capture spans both the failed load and the frame that moves the file aside, the two
    // points at which a message might quote a phrase. Every captured line is then searched for
    // both phrases.
    engine::LogCapture log;
    EXPECT_EQ(Restart().CoinAmount(), 0);
    Frames(1);
    EXPECT_TRUE(fs::exists(BadPath()));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("a phrase of our own"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Ruto5067"), std::string::npos) << line.text;
    }
}

// A write stopped at any step, by an error or by the process dying, leaves the old record or the new one,
// whole; an error leaves the old one, and the next change writes again.
TEST_F(ProfileTest, AWriteStoppedAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
    using engine::AtomicFile;
    // The two records differ only in their coins, 1 against 2, so comparing the whole text tells
    // which one is on disk and that it is complete.
    const std::string oldRecord =
        R"({"nCoins":1,"level":1,"playCount":0,"nTablets":1,"firstTime":"03/07/2024 14:05:09",)"
        R"("skins":["Humanoid","Boy","Girl"],"currentSkin":1})";
    const std::string newRecord =
        R"({"nCoins":2,"level":1,"playCount":0,"nTablets":1,"firstTime":"03/07/2024 14:05:09",)"
        R"("skins":["Humanoid","Boy","Girl"],"currentSkin":1})";
    const AtomicFile::Step steps[] = {AtomicFile::Step::CreateTemp, AtomicFile::Step::Write,
                                      AtomicFile::Step::Sync,       AtomicFile::Step::Close,
                                      AtomicFile::Step::Rename,     AtomicFile::Step::SyncFolder};
    for (const auto fault : {AtomicFile::Fault::Fail, AtomicFile::Fault::Crash}) {
        for (const auto step : steps) {
            SCOPED_TRACE(std::string(engine::StepName(step)) +
                         (fault == AtomicFile::Fault::Crash ? " (crash)" : " (error)"));
            Profile& p = Start(oldRecord);
            p.SetCoinAmount(2);
            // The fault covers just the one frame that writes. It is cleared before the checks,
            // because the later write in this round has to succeed.
            AtomicFile::InjectFaultForTesting(step, fault);
            Frames(1);
            AtomicFile::ClearFaultForTesting();
            EXPECT_FALSE(p.Modified()) << "a failed write is not retried by itself";

            // The rename is what puts the new file in place. A fault up to and including that step
            // leaves the old record; only a fault in syncing the folder comes after it and finds
            // the new one there.
            const bool replaced = step == AtomicFile::Step::SyncFolder;
            EXPECT_EQ(ReadRecord(SavePath()), replaced ? newRecord : oldRecord);
            EXPECT_EQ(Restart().CoinAmount(), replaced ? 2 : 1) << "the next run reads a whole record";
            EXPECT_FALSE(fs::exists(BadPath()));

            Profile& q = *Profile::Instance();
            // The value 3 occurs in neither record, so reading it back can only mean that this
            // later write went through.
            q.SetCoinAmount(3);
            Frames(1);
            EXPECT_EQ(Restart().CoinAmount(), 3) << "the next change writes again";
            // Whatever a crashed write left behind is gone once a write succeeds.
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(dataDir))
                files.push_back(entry.path().filename());
            EXPECT_EQ(files, std::vector<std::string>{"save.dat"});
        }
    }
}

TEST_F(ProfileTest, WithoutADataFolderTheProfileLivesForTheRunOnly) {
    // The steps of Restart() are repeated by hand, because this world must be made from default
    // settings, which name no data folder.
    world.reset();
    detail::ResetSingletonsForTests();
    world = std::make_unique<engine::World>(engine::WorldSettings{});
    engine::LogCapture log;
    Profile& p = *Profile::Instance();
    ExpectNewRecord(p);
    p.SetCoinAmount(4);
    Frames(2);
    EXPECT_EQ(p.CoinAmount(), 4);
    // With an empty folder name, joining it to the file name with a slash would point at the root
    // directory; nothing may be written there.
    EXPECT_FALSE(fs::exists("/save.dat"));
    // Two frames ran with a change pending, yet the warning comes once and not at every attempt to
    // save.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no persistent data folder"), 1);
}
