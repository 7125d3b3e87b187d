/*
 * Works out where the user's persistent data goes and creates that folder on request. DefaultPath
 * gathers the environment values, with the user database as a fallback, and leaves the choice
 * between them to PathFrom. Ensure is independent of both: it takes whichever path the caller
 * settled on and is the one function here that changes the disk.
 */
#include "engine/io/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Takes getenv's result directly: null and the empty string both count as not absolute.
bool IsAbsolute(const char* p) {
    return p && p[0] == '/';
}

// The home folder from the user database, for sessions that run without HOME.
std::string HomeFromPasswd() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, hence the fixed fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384u);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 even when the user has no entry, and signals that by leaving found
    // null, so both are tested.
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // pw_dir points into buffer, so the text is copied into the returned string before buffer is
    // destroyed.
    return found->pw_dir;
}

}  // namespace

Result<std::filesystem::path> DataFolder::PathFrom(const char* xdgDataHome, const char* home) {
    // The XDG rule: a relative XDG_DATA_HOME is invalid and is ignored.
    if (IsAbsolute(xdgDataHome)) return std::filesystem::path(xdgDataHome) / AppFolderName;
    // With XDG_DATA_HOME "data" and HOME "/home/u" the result is "/home/u/.local/share/jobrunner";
    // with "/data" it would be "/data/jobrunner".
    if (IsAbsolute(home)) return std::filesystem::path(home) / ".local" / "share" / AppFolderName;
    return Status::Failure(
        "no persistent data folder: XDG_DATA_HOME and HOME are unset or not absolute paths (set HOME, or "
        "give the "
        "folder on the command line)",
        std::make_error_code(std::errc::no_such_file_or_directory));
}

Result<std::filesystem::path> DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The database is consulted only when neither variable is usable. If it gives nothing either,
    // the call at the end fails with PathFrom's message.
    if (!IsAbsolute(xdg) && !IsAbsolute(home)) {
        const std::string fromPasswd = HomeFromPasswd();
        if (!fromPasswd.empty()) return PathFrom(nullptr, fromPasswd.c_str());
    }
    return PathFrom(xdg, home);
}

Status DataFolder::Ensure(const std::filesystem::path& folder) {
    if (folder.empty())
        return Status::Failure("no persistent data folder is set",
                               std::make_error_code(std::errc::invalid_argument));
    // Walk down from the first missing ancestor so every folder we make gets 0700, not the umask's default.
    std::vector<std::filesystem::path> missing;
    std::filesystem::path at = folder.lexically_normal();
    // Without this the walk would meet the same folder twice, once with the slash and once
    // without.
    if (!at.has_filename()) at = at.parent_path();  // a trailing slash
    for (;;) {
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Status::Failure("cannot make the data folder '" + folder.string() + "': '" +
                                           at.string() + "' exists and is not a folder",
                                       std::make_error_code(std::errc::not_a_directory));
            break;
        }
        // ENOTDIR: a file stands where a parent folder should be; walking up finds and names it.
        if (const int e = errno; e != ENOENT && e != ENOTDIR)
            return Status::Failure(
                "cannot make the data folder '" + folder.string() + "': " + std::strerror(e),
                std::error_code(e, std::generic_category()));
        missing.push_back(at);
        // Stops at the root, which is its own parent, or at the first component of a relative
        // path.
        if (!at.has_parent_path() || at.parent_path() == at) break;
        at = at.parent_path();
    }
    // The list was filled from the deepest folder up, so it is read backwards to make each parent
    // before its child. If only "/home/u" exists, the order is .local, share, jobrunner.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) == 0) continue;
        // EEXIST means that the name appeared after the walk above, for instance because another
        // process is making the same folders.
        if (const int e = errno; e != EEXIST)
            return Status::Failure("cannot make the data folder '" + it->string() + "': " + std::strerror(e),
                                   std::error_code(e, std::generic_category()));
    }
    return Status::Success();
}

}  // namespace engine
