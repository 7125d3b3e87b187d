#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::MakeTempDir("atomic"); }
    void TearDown() override {
        AtomicFile::ClearFaultForTesting();
        fs::remove_all(dir);
    }
    // Every entry of the folder, so a forgotten temporary file shows up.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Content(const fs::path& p) const {
        Result<std::string> text = ReadFile(p);
        return text ? text.Value() : "<" + text.Error() + ">";
    }
    fs::path dir;
};

}  // namespace

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesOnlyIt) {
    const fs::path file = dir / "save.dat";
    ASSERT_TRUE(AtomicFile::Write(file, "a long first content")) << "first write";
    Status second = AtomicFile::Write(file, "short");
    ASSERT_TRUE(second) << second.Error();
    EXPECT_EQ(Content(file), "short");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.dat"});
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(AtomicFile::Write(file, ""));
    EXPECT_EQ(Content(file), "");
}

// A failure at any step before the rename leaves the old file whole and takes its temporary file away.
TEST_F(AtomicFileTest, AFailedStepKeepsTheOldFileAndCleansUp) {
    const fs::path file = dir / "prefs.json";
    for (AtomicFile::Step step :
         {AtomicFile::Step::CreateTemp, AtomicFile::Step::Write, AtomicFile::Step::Sync,
          AtomicFile::Step::Close, AtomicFile::Step::Rename}) {
        SCOPED_TRACE(std::string(StepName(step)));
        ASSERT_TRUE(AtomicFile::Write(file, "old content"));
        AtomicFile::InjectFaultForTesting(step, AtomicFile::Fault::Fail);
        Status status = AtomicFile::Write(file, "new content that never lands");
        AtomicFile::ClearFaultForTesting();
        EXPECT_FALSE(status.Ok());
        EXPECT_NE(status.Error().find(file.string()), std::string::npos) << status.Error();
        EXPECT_NE(status.Error().find(StepName(step)), std::string::npos) << status.Error();
        EXPECT_TRUE(status.Code()) << "a failure carries its error code";
        EXPECT_EQ(Content(file), "old content");
        EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
    }
}

// After the rename the new content is in place; a folder that cannot be synced is still reported, since the
// change may not survive a power cut.
TEST_F(AtomicFileTest, AFailedFolderSyncIsReportedWithTheNewContentInPlace) {
    const fs::path file = dir / "prefs.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    AtomicFile::InjectFaultForTesting(AtomicFile::Step::SyncFolder, AtomicFile::Fault::Fail);
    Status status = AtomicFile::Write(file, "new");
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Error().find("was replaced"), std::string::npos) << status.Error();
    EXPECT_EQ(Content(file), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
}

// A crash at any step leaves the target with either the old or the new content, whole, and the next write
// works (and clears what the crash left behind).
TEST_F(AtomicFileTest, ACrashAtAnyStepLeavesOldOrNewContentWhole) {
    const fs::path file = dir / "save.dat";
    for (AtomicFile::Step step :
         {AtomicFile::Step::CreateTemp, AtomicFile::Step::Write, AtomicFile::Step::Sync,
          AtomicFile::Step::Close, AtomicFile::Step::Rename, AtomicFile::Step::SyncFolder}) {
        SCOPED_TRACE(std::string(StepName(step)));
        ASSERT_TRUE(AtomicFile::Write(file, "old content"));
        AtomicFile::InjectFaultForTesting(step, AtomicFile::Fault::Crash);
        EXPECT_FALSE(AtomicFile::Write(file, "new content").Ok());
        AtomicFile::ClearFaultForTesting();
        EXPECT_EQ(Content(file), step == AtomicFile::Step::SyncFolder ? "new content" : "old content");

        ASSERT_TRUE(AtomicFile::Write(file, "after"));
        EXPECT_EQ(Content(file), "after");
        EXPECT_EQ(Entries(), std::vector<std::string>{"save.dat"});
    }
}

// Real failures, without the seam: a missing folder, and a target that is a folder.
TEST_F(AtomicFileTest, RealFailuresAreReportedAndTouchNothing) {
    Status missing = AtomicFile::Write(dir / "no" / "such" / "file", "x");
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(missing.NotFound()) << missing.Error();
    EXPECT_NE(missing.Error().find("no/such/file"), std::string::npos) << missing.Error();

    fs::create_directory(dir / "taken");
    std::ofstream(dir / "taken" / "inside") << "keep";
    Status overFolder = AtomicFile::Write(dir / "taken", "x");
    EXPECT_FALSE(overFolder.Ok());
    EXPECT_NE(overFolder.Error().find("rename"), std::string::npos) << overFolder.Error();
    EXPECT_EQ(Content(dir / "taken" / "inside"), "keep");
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});

    EXPECT_FALSE(AtomicFile::Write(dir / "", "x").Ok());
}

TEST_F(AtomicFileTest, ReadFileTellsAMissingFileFromOtherFailures) {
    Result<std::string> missing = ReadFile(dir / "absent");
    EXPECT_TRUE(missing.NotFound());
    EXPECT_NE(missing.Error().find("absent"), std::string::npos);

    Result<std::string> folder = ReadFile(dir);
    EXPECT_FALSE(folder.Ok());
    EXPECT_FALSE(folder.NotFound());

    const std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(AtomicFile::Write(dir / "bin", bytes));
    EXPECT_EQ(Content(dir / "bin"), bytes);
}

// Only regular files within the caller's limit are read; anything else is refused at once with what it is,
// without reading from it: a pipe would block the start, a device could be read until memory runs out.
TEST_F(AtomicFileTest, ReadFileTakesRegularFilesWithinTheLimitAndSaysWhyItRefusesTheRest) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zeros");
    fs::create_directories(dir / "folder");
    ASSERT_TRUE(AtomicFile::Write(dir / "big", std::string(1001, 'x')));
    ASSERT_TRUE(AtomicFile::Write(dir / "fits", std::string(1000, 'x')));
    struct Case {
        const char* file;
        const char* says;
    };
    const Case refused[] = {
        {"pipe", "is a named pipe (FIFO), not a regular file"},
        {"zeros", "is a symbolic link to a character device, not a regular file"},
        {"folder", "is a folder, not a file"},
        {"big", "is 1001 bytes, more than the 1000 bytes a file of this kind may have"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.file);
        Result<std::string> text = ReadFile(dir / c.file, 1000);
        ASSERT_FALSE(text.Ok());
        EXPECT_FALSE(text.NotFound());
        EXPECT_TRUE(ReadRefused(text.GetStatus()));
        EXPECT_NE(text.Error().find((dir / c.file).string()), std::string::npos) << text.Error();
        EXPECT_NE(text.Error().find(c.says), std::string::npos) << text.Error();
    }
    Result<std::string> fits = ReadFile(dir / "fits", 1000);
    ASSERT_TRUE(fits.Ok()) << fits.Error();
    EXPECT_EQ(fits.Value().size(), 1000u);

    // A passing failure is not a refusal: the same file may read next time.
    EXPECT_FALSE(ReadRefused(ReadFile(dir / "absent").GetStatus()));
    fs::permissions(dir / "fits", fs::perms::none);
    if (::geteuid() != 0) {
        Result<std::string> denied = ReadFile(dir / "fits", 1000);
        EXPECT_FALSE(denied.Ok());
        EXPECT_FALSE(ReadRefused(denied.GetStatus()));
    }
}
