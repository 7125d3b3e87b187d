/*
 * Checks where the data folder is placed and how it is made. The path rule is tested on plain
 * arguments first and then through the real environment, which EnvVar changes and restores. The
 * Ensure tests work in temporary folders and look at permission bits, at existing folders and at
 * the error given when something blocks the path.
 */
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Returns the permission bits without the file type. A failed stat gives 0, which matches none of
// the modes expected below.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old value is copied because setenv and unsetenv may invalidate the pointer getenv
    // returned. A null value unsets the variable. The name is kept as a pointer, so it must
    // outlive the object; the callers pass literals.
    EnvVar(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty optional means the variable was not set, which is restored by unsetting it; a
    // variable that was set but empty gets its empty value back.
    ~EnvVar() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(DataFolder, DefaultFollowsTheXdgRule) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;  // nullptr: no folder
    };
    // An absolute XDG path wins. A relative, empty or unset one falls back to the home folder,
    // which must be absolute too, or there is no folder at all.
    const Case cases[] = {
        {"/xdg", "/home/ann", "/xdg/jobrunner"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/jobrunner"},  // a relative XDG path is ignored
        {"", "/home/ann", "/home/ann/.local/share/jobrunner"},
        {nullptr, "/home/ann", "/home/ann/.local/share/jobrunner"},
        {nullptr, "relative", nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        Result<fs::path> path = DataFolder::PathFrom(c.xdg, c.home);
        if (c.expected) {
            ASSERT_TRUE(path) << path.Error();
            EXPECT_EQ(path.Value(), fs::path(c.expected));
        } else {
            ASSERT_FALSE(path.Ok());
            EXPECT_NE(path.Error().find("HOME"), std::string::npos) << path.Error();
        }
    }
}

TEST(DataFolder, DefaultPathReadsTheEnvironment) {
    EnvVar xdg("XDG_DATA_HOME", "/tmp/somewhere-else");
    Result<fs::path> path = DataFolder::DefaultPath();
    ASSERT_TRUE(path) << path.Error();
    EXPECT_EQ(path.Value(), fs::path("/tmp/somewhere-else/jobrunner"));

    // Without either variable the user database still gives a home folder.
    EnvVar noXdg("XDG_DATA_HOME", nullptr);
    // Objects are destroyed in reverse order, so noXdg first puts back "/tmp/somewhere-else" and
    // then xdg puts back the value from before the test.
    EnvVar noHome("HOME", nullptr);
    Result<fs::path> fallback = DataFolder::DefaultPath();
    ASSERT_TRUE(fallback) << fallback.Error();
    EXPECT_EQ(fallback.Value().filename(), "jobrunner");
    EXPECT_TRUE(fallback.Value().is_absolute());
}

TEST(DataFolder, EnsureMakesMissingFoldersPrivateAndKeepsExistingOnes) {
    const fs::path root = testing_support::MakeTempDir("datafolder");
    const fs::path deep = root / "a" / "b" / "jobrunner";
    ASSERT_TRUE(DataFolder::Ensure(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // The intermediate folder must be private as well, not just the last one.
    EXPECT_EQ(ModeOf(root / "a"), 0700u);
    EXPECT_EQ(ModeOf(deep), 0700u);

    fs::create_directory(root / "shared");
    // The mode is set explicitly because the one create_directory gives depends on the umask.
    // Ensure must then leave 0755 as it is.
    fs::permissions(root / "shared", fs::perms(0755));
    ASSERT_TRUE(DataFolder::Ensure(root / "shared"));
    // A trailing slash gives the path an empty last component, which must still count as the same
    // existing folder.
    ASSERT_TRUE(DataFolder::Ensure(root / "shared/"));
    EXPECT_EQ(ModeOf(root / "shared"), 0755u);
    fs::remove_all(root);
}

TEST(DataFolder, EnsureFailsClearlyWhenTheFolderCannotBeMade) {
    const fs::path root = testing_support::MakeTempDir("datafolder");
    std::ofstream(root / "file") << "in the way";

    Status onFile = DataFolder::Ensure(root / "file");
    EXPECT_FALSE(onFile.Ok());
    EXPECT_NE(onFile.Error().find("is not a folder"), std::string::npos) << onFile.Error();

    Status under = DataFolder::Ensure(root / "file" / "jobrunner");
    EXPECT_FALSE(under.Ok());
    // The message names the file that is in the way, not the deeper folder that was asked for.
    EXPECT_NE(under.Error().find("'" + (root / "file").string() + "' exists and is not a folder"),
              std::string::npos)
        << under.Error();
    EXPECT_EQ(under.Code(), std::errc::not_a_directory) << under.Error();

    EXPECT_FALSE(DataFolder::Ensure({}).Ok());
    EXPECT_FALSE(fs::exists(root / "file" / "jobrunner"));
    fs::remove_all(root);
}
