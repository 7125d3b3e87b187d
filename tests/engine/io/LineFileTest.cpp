/*
 * Appends lines to files in a temporary folder and compares the bytes on disk. Callers pass the
 * text without a newline and name the path on every call, so one LineFile can move between files.
 * The cases cover new files, files left by an earlier run, and a path that cannot be opened.
 */
#include "engine/io/LineFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/io/AtomicFile.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class LineFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::MakeTempDir("lines"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Read(const fs::path& p) { return ReadFile(p).Value(); }
    fs::path dir;
};

TEST_F(LineFileTest, LinesAreAppendedWholeToANewPrivateFileAndToAnExistingOne) {
    const fs::path file = dir / "events.jsonl";
    {
        LineFile lines;
        ASSERT_TRUE(lines.Append(file, R"({"a":1})"));
        ASSERT_TRUE(lines.Append(file, R"({"b":2})"));
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    LineFile again;  // a later run goes on where the last one ended
    ASSERT_TRUE(again.Append(file, R"({"c":3})"));
    EXPECT_EQ(Read(file), "{\"a\":1}\n{\"b\":2}\n{\"c\":3}\n");
}

TEST_F(LineFileTest, ALastLineCutShortByACrashStaysApartFromTheNextLine) {
    const fs::path file = dir / "events.jsonl";
    // The last line has no newline, so the next append must end it first, or the two would merge
    // into one broken line.
    std::ofstream(file, std::ios::binary) << "{\"a\":1}\n{\"b\":";
    LineFile lines;
    ASSERT_TRUE(lines.Append(file, R"({"c":3})"));
    ASSERT_TRUE(lines.Append(file, R"({"d":4})"));
    EXPECT_EQ(Read(file), "{\"a\":1}\n{\"b\":\n{\"c\":3}\n{\"d\":4}\n")
        << "only the cut line is lost; every whole line stays readable";
}

TEST_F(LineFileTest, AnotherPathMovesToThatFileAndAFileThatCannotBeMadeSaysWhy) {
    LineFile lines;
    ASSERT_TRUE(lines.Append(dir / "one.jsonl", "1"));
    ASSERT_TRUE(lines.Append(dir / "two.jsonl", "2"));
    EXPECT_EQ(Read(dir / "one.jsonl"), "1\n");
    EXPECT_EQ(Read(dir / "two.jsonl"), "2\n");
    // Append does not create the parent folder; the error names the path and counts as not found.
    const Status failed = lines.Append(dir / "missing-folder" / "x.jsonl", "3");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.Error().find("missing-folder"), std::string::npos) << failed.Error();
    EXPECT_TRUE(failed.NotFound());
}

}  // namespace
