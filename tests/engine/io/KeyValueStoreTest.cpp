/*
 * Runs the key-value store inside a World and checks its typed values, the moments it writes its
 * file, and its answer to files it cannot use, read or save. The fixture's helpers go round the
 * store: they plant raw text at its path or read back what it left there. Restart then starts a
 * new run on the same folder, so the values seen next come from disk. A planted file takes effect
 * at the first access after Restart, which is why log captures are opened between the two. Frames
 * triggers the save at the end of a frame, while Save returns a Status to examine.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/io/AtomicFile.h"
#include "engine/io/SetAside.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public testing_support::WorldTest {
protected:
    void TearDown() override {
        // The fault is set through a static call and would outlast a test that stops early at a
        // failed ASSERT. It is cleared before the base class tears down, so that a last write made
        // there does not meet it.
        AtomicFile::ClearFaultForTesting();
        WorldTest::TearDown();
    }
    // Looked up again at every call, because Restart ends the run that an earlier reference came
    // from.
    KeyValueStore& Store() { return KeyValueStore::Current(); }
    fs::path File() const { return dataDir / KeyValueStore::FileName; }
    // Ends this run (the World writes what is left) and starts the next one on the same folder.
    void Restart() { MakeWorld(); }
    std::string Read(const fs::path& p) const {
        // A failed read comes back as its error in angle brackets, so a comparison with expected
        // text fails and shows the reason.
        Result<std::string> text = ReadFile(p);
        return text ? text.Value() : "<" + text.Error() + ">";
    }
    // Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the
    // end of the statement, so the text is in the file before the next step, and older content is
    // cut off.
    void Put(const fs::path& p, const std::string& text) const { std::ofstream(p, std::ios::binary) << text; }
};

}  // namespace

TEST_F(KeyValueStoreTest, TypedValuesSetReadAndDelete) {
    KeyValueStore& kv = Store();
    EXPECT_FALSE(kv.HasKey("Music"));
    EXPECT_EQ(kv.GetInt("Music", 1), 1);  // an absent key gives the fallback...
    EXPECT_FALSE(kv.HasKey("Music"));     // ...and is not made by reading it

    // Zero is stored and later read with a fallback of 1, so a stored zero cannot be mistaken for
    // an absent key.
    kv.SetInt("Music", 0);
    kv.SetFloat("Volume", 0.35f);
    kv.SetString("Name", "Zoë \"the runner\"");
    EXPECT_TRUE(kv.HasKey("Music"));
    EXPECT_EQ(kv.GetInt("Music", 1), 0);
    EXPECT_EQ(kv.GetFloat("Volume"), 0.35f);
    EXPECT_EQ(kv.GetString("Name"), "Zoë \"the runner\"");

    // A key holds one type: reading it as another gives the fallback; setting another type replaces it.
    EXPECT_EQ(kv.GetInt("Volume", -7), -7);
    EXPECT_EQ(kv.GetString("Music", "none"), "none");
    EXPECT_EQ(kv.GetFloat("Name", 2.5f), 2.5f);
    kv.SetString("Music", "loud");
    EXPECT_EQ(kv.GetInt("Music", 9), 9);
    EXPECT_EQ(kv.GetString("Music"), "loud");

    kv.DeleteKey("Music");
    // Deleting an absent key is allowed and leaves the other keys alone.
    kv.DeleteKey("never there");
    EXPECT_FALSE(kv.HasKey("Music"));
    EXPECT_TRUE(kv.HasKey("Volume"));
    kv.DeleteAll();
    EXPECT_FALSE(kv.HasKey("Volume"));
    EXPECT_FALSE(kv.HasKey("Name"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveARestartExactly) {
    {
        KeyValueStore& kv = Store();
        kv.SetInt("Sfx", 5);
        kv.SetInt("Vibration", -1);
        kv.SetInt("Min", std::numeric_limits<std::int32_t>::min());
        // 0.1f has no exact binary form, so the file needs enough digits to give back the same
        // float. 1e-38f lies below the smallest normal float, about 1.18e-38, and must not turn
        // into zero.
        kv.SetFloat("Tenth", 0.1f);
        kv.SetFloat("Tiny", 1e-38f);
        // JSON has no number for infinity or NaN, so these two need a form of their own in the
        // file.
        kv.SetFloat("Inf", std::numeric_limits<float>::infinity());
        kv.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
        kv.SetString("Empty", "");
        kv.SetString("Text", "päss\nline");
        kv.SetInt("Gone", 3);
    }
    Frames(1);  // written at the end of the frame
    EXPECT_TRUE(fs::exists(File()));
    Store().DeleteKey("Gone");  // changed after the last frame: written when the World shuts down

    Restart();
    KeyValueStore& kv = Store();
    EXPECT_EQ(kv.GetInt("Sfx"), 5);
    EXPECT_EQ(kv.GetInt("Vibration"), -1);
    EXPECT_EQ(kv.GetInt("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(kv.GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(kv.GetFloat("Tiny"), 1e-38f);
    EXPECT_EQ(kv.GetFloat("Inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(kv.GetFloat("NaN")));
    // An empty string is a stored value: the key exists and the fallback "x" is not used.
    EXPECT_TRUE(kv.HasKey("Empty"));
    EXPECT_EQ(kv.GetString("Empty", "x"), "");
    EXPECT_EQ(kv.GetString("Text"), "päss\nline");
    EXPECT_FALSE(kv.HasKey("Gone"));
}

TEST_F(KeyValueStoreTest, WritesOnlyAfterAChangeAndAtMostOncePerFrame) {
    EXPECT_EQ(Store().GetInt("Sfx", 1), 1);
    Frames(3);
    Restart();
    // Looked at after Restart, so this covers the shutdown write as well as the three frames.
    EXPECT_FALSE(fs::exists(File())) << "reading alone writes nothing";

    Store().SetInt("Sfx", 0);
    Store().SetInt("Music", 0);
    Frames(1);
    const auto written = fs::last_write_time(File());
    const std::string text = Read(File());
    Store().SetInt("Sfx", 0);  // the same value: no change
    Frames(1);
    // A rewrite with the same values would leave the text equal, so the write time is compared
    // too.
    EXPECT_EQ(fs::last_write_time(File()), written);
    EXPECT_EQ(Read(File()), text);
    // Counts the entries of the folder; a temporary file left over from saving would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), fs::directory_iterator()), 1)
        << "only the store's file is left in the folder";
}

// The old file stays whole when a save fails; the values are kept and go out with the next save.
TEST_F(KeyValueStoreTest, AFailedSaveKeepsTheOldFileAndTheValues) {
    Store().SetInt("Sfx", 1);
    ASSERT_TRUE(Store().Save());
    const std::string before = Read(File());

    Store().SetInt("Sfx", 0);
    // Makes the rename step fail. The file then still holds 1 while the store in memory holds 0.
    AtomicFile::InjectFaultForTesting(AtomicFile::Step::Rename, AtomicFile::Fault::Fail);
    LogCapture log;
    Status failed = Store().Save();
    EXPECT_FALSE(failed.Ok());
    EXPECT_NE(failed.Error().find("rename"), std::string::npos) << failed.Error();
    EXPECT_EQ(log.Count(LogLevel::Error, "key-value store could not be saved"), 1);
    EXPECT_EQ(Read(File()), before);
    // The three outcomes differ: 0 is the kept value, 1 would be the old file's, and 5 would mean
    // the key was lost.
    EXPECT_EQ(Store().GetInt("Sfx", 5), 0);

    AtomicFile::ClearFaultForTesting();
    ASSERT_TRUE(Store().Save());
    // After the restart the 0 can only come from the file, so the second save did carry the value
    // kept from the failed one.
    Restart();
    EXPECT_EQ(Store().GetInt("Sfx", 5), 0);
}

// A file the store cannot use is kept as <name>.bad, with a warning, and the store starts empty.
TEST_F(KeyValueStoreTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    // The cases run from text that does not parse, through a wrong top level, to entries with a
    // wrong, missing, unknown or second type. Range counts as well: 3000000000 is above the int32
    // limit of 2147483647, 1e300 fits a double but not a float, and 1e400 fits neither. One bad
    // entry condemns the whole file, so the valid "Ok" is dropped along with "Sfx".
    const std::string damaged[] = {
        "",
        "not json at all",
        "{\"Sfx\":{\"int\":1}",  // cut short
        "[1,2]",
        "{\"Sfx\":1}",
        "{\"Sfx\":{\"int\":\"1\"}}",
        "{\"Sfx\":{\"int\":1.5}}",
        "{\"Sfx\":{\"int\":3000000000}}",
        "{\"Sfx\":{\"float\":1e300}}",
        "{\"Sfx\":{\"float\":1e400}}",
        "{\"Sfx\":{\"string\":7}}",
        "{\"Sfx\":{\"bool\":true}}",
        "{\"Sfx\":{\"int\":1,\"float\":1}}",
        "{\"Ok\":{\"int\":1},\"Sfx\":{}}",
        "\xff\xfe{}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Frees the .bad name for this round; otherwise the file would be set aside under a
        // numbered name.
        fs::remove(File().string() + ".bad");
        Put(File(), text);
        // The ending run has no unsaved change, so its shutdown does not write over the text just
        // planted.
        Restart();
        LogCapture log;
        // This first access loads the file and moves it aside, after the capture was opened to
        // count the warning.
        EXPECT_FALSE(Store().HasKey("Sfx"));
        EXPECT_FALSE(Store().HasKey("Ok"));
        EXPECT_EQ(log.Count(LogLevel::Warning, File().string() + ".bad"), 1);
        EXPECT_EQ(Read(File().string() + ".bad"), text) << "the damaged file is kept as it was";
        EXPECT_FALSE(fs::exists(File()));

        // Once the damaged file is out of the way the store may write again, unlike in the tests
        // below where the file stays in place.
        Store().SetInt("Music", 0);
        Frames(1);
        Restart();
        EXPECT_EQ(Store().GetInt("Music", 1), 0) << "the new file is good";
        EXPECT_EQ(Read(File().string() + ".bad"), text);
    }
}

TEST_F(KeyValueStoreTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    Put(File(), "first");
    Restart();
    // The access matters more than its result: it makes the store load "first" and set it aside.
    // Without it, the next Put would simply overwrite that text.
    EXPECT_FALSE(Store().HasKey("x"));
    Put(File(), "second");
    Restart();
    EXPECT_FALSE(Store().HasKey("x"));
    EXPECT_EQ(Read(File().string() + ".bad"), "first");
    EXPECT_EQ(Read(File().string() + ".2.bad"), "second");
}

// A damaged file that cannot be moved (a read-only folder) is neither set aside nor written over, and the log
// says so rather than claiming a copy was kept.
TEST_F(KeyValueStoreTest, ADamagedFileThatCannotBeMovedIsLeftAsItIs) {
    Put(File(), "damaged");
    Restart();
    // Has to be set before the first access, since that is when the move is tried. EROFS is the
    // error of a read-only file system.
    InjectSetAsideFailureForTesting(EROFS);
    LogCapture log;
    EXPECT_FALSE(Store().HasKey("Sfx"));
    // Cleared before Save is tried, so the refusal below comes from the store remembering the
    // failed move and not from the injected error.
    ClearSetAsideFailureForTesting();
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be moved to '" + File().string() + ".bad'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "it was kept as"), 0);
    Store().SetInt("Sfx", 0);
    EXPECT_FALSE(Store().Save().Ok());
    Frames(1);
    EXPECT_EQ(Read(File()), "damaged");
    EXPECT_FALSE(fs::exists(File().string() + ".bad"));
}

// A file that cannot be read is not damaged: it stays where it is and is not written over in this run.
TEST_F(KeyValueStoreTest, AFileThatCannotBeReadIsLeftAlone) {
    // A folder at the file's path exists but cannot be read as a file. The entry inside it shows
    // later that nothing was replaced or removed.
    fs::create_directory(File());
    Put(File() / "inside", "keep");
    Restart();
    LogCapture log;
    EXPECT_FALSE(Store().HasKey("Sfx"));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be read"), 1);
    Store().SetInt("Sfx", 0);
    // Only writing is blocked; values set in this run can still be read.
    EXPECT_EQ(Store().GetInt("Sfx", 1), 0);
    Status saved = Store().Save();
    EXPECT_FALSE(saved.Ok());
    EXPECT_NE(saved.Error().find("is not written in this run: it could not be read"), std::string::npos)
        << saved.Error();
    Frames(1);
    EXPECT_EQ(Read(File() / "inside"), "keep");
    EXPECT_FALSE(fs::exists(File().string() + ".bad"));
}

TEST_F(KeyValueStoreTest, ReadsTheFileFormatItWrites) {
    // A whole number written as 4.0 is accepted as an int, whereas 1.5 counts as damage. Infinity
    // is spelled as a string.
    Put(File(), R"({"Music": {"int": 0}, "Volume": {"float": 0.5}, "Name": {"string": "Ann"},
                    "Whole": {"int": 4.0}, "Big": {"float": "Infinity"}})");
    Restart();
    EXPECT_EQ(Store().GetInt("Music", 1), 0);
    EXPECT_EQ(Store().GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Store().GetString("Name"), "Ann");
    EXPECT_EQ(Store().GetInt("Whole"), 4);
    EXPECT_TRUE(std::isinf(Store().GetFloat("Big")));
    EXPECT_FALSE(fs::exists(File().string() + ".bad"));
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsRefused) {
    LogCapture log;
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character whose second byte
    // is absent here. One is in a value and one in a key, hence two errors.
    Store().SetString("Name", "bad\xff");
    Store().SetInt("k\xc3", 1);
    EXPECT_FALSE(Store().HasKey("Name"));
    EXPECT_EQ(log.Count(LogLevel::Error, "not valid UTF-8"), 2);
}

namespace {

class KeyValueStoreWithoutFolder : public testing_support::WorldTest {
protected:
    // Takes the base settings and empties only the data path, so the store has nowhere to write.
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = WorldTest::Settings();
        s.persistentDataPath.clear();
        return s;
    }
};

}  // namespace

TEST_F(KeyValueStoreWithoutFolder, KeepsValuesForThisRunAndSaysSo) {
    LogCapture log;
    KeyValueStore::Current().SetInt("Sfx", 0);
    EXPECT_EQ(KeyValueStore::Current().GetInt("Sfx", 1), 0);
    Status saved = KeyValueStore::Current().Save();
    EXPECT_FALSE(saved.Ok());
    EXPECT_NE(saved.Error().find("no persistent data folder"), std::string::npos);
    Frames(2);
    // One warning covers the set, the failed Save and both frames; it is not repeated with each
    // attempt.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no persistent data folder"), 1);
}

namespace {

// The data folder is one that does not exist yet: dataDir/new/jobrunner.
class KeyValueStoreInNewFolder : public testing_support::WorldTest {
protected:
    engine::WorldSettings Settings() override {
        engine::WorldSettings s = WorldTest::Settings();
        s.persistentDataPath = (dataDir / "new" / "jobrunner").string();
        return s;
    }
};

}  // namespace

TEST_F(KeyValueStoreInNewFolder, MakesTheFolderOnTheFirstSave) {
    KeyValueStore::Current().SetInt("Sfx", 0);
    Frames(1);
    EXPECT_TRUE(fs::exists(dataDir / "new" / "jobrunner" / KeyValueStore::FileName));
}

TEST_F(KeyValueStoreInNewFolder, AFolderThatCannotBeMadeIsReportedAndTheValuesKept) {
    // An ordinary file holds the name "new", so the folders below it cannot be created.
    std::ofstream(dataDir / "new") << "a file where the folder should go";
    LogCapture log;
    KeyValueStore::Current().SetInt("Sfx", 0);
    Status saved = KeyValueStore::Current().Save();
    EXPECT_FALSE(saved.Ok());
    EXPECT_NE(saved.Error().find("is not a folder"), std::string::npos) << saved.Error();
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be saved"), 1);
    EXPECT_EQ(KeyValueStore::Current().GetInt("Sfx", 1), 0);
}
