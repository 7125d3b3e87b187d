/*
 * Checks that SetAside moves a file or folder to a free ".bad" name beside it and returns the new
 * path, and that a failed move changes nothing. Tests work in a temporary folder, writing with Put
 * and reading back with Read. One test injects an error code to make the move fail.
 */
#include "engine/io/SetAside.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/AtomicFile.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SetAsideTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::MakeTempDir("aside"); }
    void TearDown() override {
        // An injected failure must not carry over into the next test.
        ClearSetAsideFailureForTesting();
        fs::remove_all(dir);
    }
    void Put(const fs::path& p, const std::string& text) const { std::ofstream(p, std::ios::binary) << text; }
    std::string Read(const fs::path& p) const { return ReadFile(p).ValueOr("<none>"); }
    fs::path dir;
};

}  // namespace

// Each copy set aside gets a name of its own: an earlier one, whatever it is, is never replaced.
TEST_F(SetAsideTest, CopiesAreNumberedAndNeverReplaced) {
    const fs::path file = dir / "save.dat";
    const char* expected[] = {"save.dat.bad", "save.dat.2.bad", "save.dat.3.bad"};
    for (int i = 0; i < 3; ++i) {
        // Written anew on each pass, since the move took the last one away.
        Put(file, "copy " + std::to_string(i));
        Result<fs::path> moved = SetAside(file);
        ASSERT_TRUE(moved.Ok()) << moved.Error();
        EXPECT_EQ(moved.Value(), dir / expected[i]);
        EXPECT_FALSE(fs::exists(file));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read(dir / expected[i]), "copy " + std::to_string(i));

    // A name taken by something else (a folder here) is skipped, and a folder can be set aside too.
    fs::remove(dir / "save.dat.2.bad");
    // Name 2 is now a folder and name 3 is still a file, so the next free number is 4.
    fs::create_directories(dir / "save.dat.2.bad" / "taken");
    fs::create_directories(file / "inside");
    Result<fs::path> folder = SetAside(file);
    ASSERT_TRUE(folder.Ok()) << folder.Error();
    EXPECT_EQ(folder.Value(), dir / "save.dat.4.bad");
    EXPECT_TRUE(fs::is_directory(dir / "save.dat.4.bad" / "inside"));
    EXPECT_TRUE(fs::is_directory(dir / "save.dat.2.bad" / "taken"));
}

TEST_F(SetAsideTest, AFailedMoveLeavesTheFileWhereItIsAndSaysWhy) {
    const fs::path file = dir / "prefs.json";
    Result<fs::path> missing = SetAside(file);
    EXPECT_TRUE(missing.NotFound());

    Put(file, "damaged");
    // EROFS is the errno for a read-only file system, whose message the error must include.
    InjectSetAsideFailureForTesting(EROFS);
    Result<fs::path> failed = SetAside(file);
    ASSERT_FALSE(failed.Ok());
    EXPECT_NE(failed.Error().find("could not be moved to '" + (dir / "prefs.json.bad").string()),
              std::string::npos)
        << failed.Error();
    EXPECT_NE(failed.Error().find("Read-only file system"), std::string::npos) << failed.Error();
    EXPECT_EQ(Read(file), "damaged");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bad"));
}
