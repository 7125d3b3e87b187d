/*
 * Runs the save command in-process against string streams and a fresh temporary folder, then
 * checks the exit code, the output text and the error text. The fixture passes that folder as the
 * data folder, so a command that names no file works on save.dat inside it. "show" deciphers a
 * file to the output, while "write" takes JSON from the input, checks it and enciphers it into the
 * named file. The tests also share the process-wide settings, from which the tool takes its pass
 * phrase when one is set there.
 */
#include "game/data/SaveTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/core/Settings.h"
#include "engine/io/JsonUtility.h"
#include "game/data/SaveFileTestSupport.h"
#include "support/TestWorld.h"

using namespace Pelorin;
using namespace save_test;
namespace fs = std::filesystem;

namespace {

// What one run left behind. The tests expect code 0 for success, 1 for a file or record that
// cannot be used, and 2 for a command line that makes no sense.
struct Outcome {
    int code;
    std::string out, err;
};

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testing_support::MakeTempDir("save-tool"); }
    void TearDown() override {
        // Settings outlive the fixture, so a pass phrase set by one test would otherwise decide
        // how the next one reads its files.
        engine::Settings::Clear();
        fs::remove_all(folder);
    }
    // The input is empty unless given, which for "write" is a case of its own: it is rejected as
    // invalid JSON.
    Outcome Run(std::vector<std::string> args, const std::string& input = {}) {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int code = RunSaveCommand(args, folder, in, out, err);
        return {code, out.str(), err.str()};
    }
    fs::path folder;
};

TEST_F(SaveToolTest, ShowsTheDecipheredRecordOfAFileOrOfThePlayersOwnSave) {
    WriteRecord(folder / "other.dat", R"({"nCoins":5,"skins":["Boy"]})");
    const Outcome shown = Run({"show", (folder / "other.dat").string()});
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, "{\"nCoins\":5,\"skins\":[\"Boy\"]}\n");
    EXPECT_EQ(shown.err, "");

    WriteRecord(folder / "save.dat", NewRecordJson);
    // A leading "save" is accepted before the command word. With no file named, the record comes
    // from save.dat in the data folder.
    const Outcome own = Run({"save", "show"});
    EXPECT_EQ(own.code, 0) << own.err;
    EXPECT_EQ(own.out, std::string(NewRecordJson) + "\n");

    // What the game reads, the tool shows: a byte-order mark and a line break an editor added are skipped.
    WriteBytes(folder / "edited.dat",
               "\xEF\xBB\xBF" + Security::Encrypt(R"({"nCoins":6})", Profile::DefaultPassphase) + "\r\n");
    const Outcome edited = Run({"show", (folder / "edited.dat").string()});
    EXPECT_EQ(edited.code, 0) << edited.err;
    EXPECT_EQ(edited.out, "{\"nCoins\":6}\n");
}

TEST_F(SaveToolTest, WritesARecordInTheGamesLayoutThatShowAndTheGameRead) {
    const fs::path file = folder / "save.dat";
    // The members are out of order, spread over lines, and three are absent. The written record
    // must have the fixed order, no white space, and the defaults playCount 0, nTablets 1 and an
    // empty firstTime.
    const std::string input =
        "{\n  \"skins\": [\"Boy\", \"Снег ☃\"],\n  \"currentSkin\": 1,\n  \"nCoins\": 250,\n  \"level\": "
        "4\n}\n";
    const Outcome written = Run({"write", file.string()}, input);
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.out, "");
    const std::string expected =
        R"({"nCoins":250,"level":4,"playCount":0,"nTablets":1,"firstTime":"","skins":["Boy","Снег ☃"],"currentSkin":1})";
    EXPECT_EQ(ReadRecord(file), expected);
    EXPECT_EQ(Run({"show"}).out, expected + "\n");

    // From here on both commands must follow the setting: the file is read back with the phrase
    // passed explicitly, and "show" has to find it by itself. Feeding in the normalised record
    // also shows that writing it again changes nothing.
    engine::Settings::Set(Profile::PassphaseSetting, "tool phrase");
    ASSERT_EQ(Run({"write", file.string()}, expected).code, 0);
    EXPECT_EQ(ReadRecord(file, "tool phrase"), expected);
    EXPECT_EQ(Run({"show"}).out, expected + "\n");
}

TEST_F(SaveToolTest, ABadFileOrRecordIsAnErrorAndNothingIsOverwritten) {
    const fs::path file = folder / "save.dat";
    WriteRecord(file, NewRecordJson);
    // The raw bytes are kept rather than the record. Encrypting draws a new salt and IV each time,
    // so even rewriting the same record would show up as a difference.
    const std::string original = ReadBytes(file);
    WriteBytes(folder / "garbage.dat", "not a save file");
    WriteRecord(folder / "foreign.dat", NewRecordJson, "another phrase");
    WriteRecord(folder / "text.dat", "plain words, no JSON");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int code;
        const char* message;
    };
    // Three of the files fail at successive stages: garbage.dat at Base64, foreign.dat at
    // deciphering, text.dat at parsing the deciphered text. Among the records, 3000000000 is a
    // well-formed number but above 2147483647, the largest signed 32-bit value.
    const Case cases[] = {
        {"missing file", {"show", (folder / "none.dat").string()}, "", 1, "No such file"},
        {"a folder", {"show", folder.string()}, "", 1, "cannot read"},
        {"not cipher text", {"show", (folder / "garbage.dat").string()}, "", 1, "not valid Base64"},
        {"another pass phrase", {"show", (folder / "foreign.dat").string()}, "", 1, "not a save file"},
        {"deciphers to no record",
         {"show", (folder / "text.dat").string()},
         "",
         1,
         "not to a profile record"},
        {"no JSON", {"write", file.string()}, "nCoins = 3", 1, "not valid JSON"},
        {"empty input", {"write", file.string()}, "", 1, "not valid JSON"},
        {"not an object", {"write", file.string()}, "[1, 2]", 1, "expected a JSON object"},
        {"wrong type", {"write", file.string()}, R"({"level":"four"})", 1, "field 'level'"},
        {"misspelt member", {"write", file.string()}, R"({"nCoin":3})", 1, "unknown field 'nCoin'"},
        {"out of range", {"write", file.string()}, R"({"nCoins":3000000000})", 1, "field 'nCoins'"},
        {"no such folder", {"write", (folder / "none" / "save.dat").string()}, "{}", 1, "cannot write"},
        {"nothing to do", {}, "", 2, "usage:"},
        {"unknown command", {"copy", file.string()}, "", 2, "unknown command 'copy'"},
        {"write without a file", {"write"}, "{}", 2, "exactly one file"},
        {"show with two files", {"show", "a", "b"}, "", 2, "at most one file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Run(c.args, c.input);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        // An error text may name the file or the field, but must not give away the pass phrase.
        EXPECT_EQ(o.err.find(Profile::DefaultPassphase), std::string::npos);
        EXPECT_EQ(ReadBytes(file), original);
    }
    // Four files were written above: save.dat, garbage.dat, foreign.dat and text.dat. A leftover
    // temporary file or a newly made "none" folder would raise the count.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 4u) << "no temporary file is left behind";
}

TEST_F(SaveToolTest, WithoutADataFolderOnlyShowWithoutAFileFails) {
    std::istringstream in;
    std::ostringstream out, err;
    // Called directly because Run always passes the fixture's folder, and this case needs an empty
    // path.
    EXPECT_EQ(RunSaveCommand({"show"}, fs::path(), in, out, err), 1);
    EXPECT_NE(err.str().find("no persistent data folder"), std::string::npos) << err.str();
}

}  // namespace
