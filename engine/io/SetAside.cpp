#include "engine/io/SetAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

namespace {

int g_failure = 0;

// More copies than anyone keeps; past them the move fails rather than replace one.
constexpr int MaxCopies = 1000;

std::filesystem::path CopyName(const std::filesystem::path& path, int n) {
    std::filesystem::path name = path;
    name += n == 1 ? std::string(".bad") : "." + std::to_string(n) + ".bad";
    return name;
}

bool Taken(const std::filesystem::path& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

// Renames without replacing: where the system can refuse an existing target itself, it does, so that even
// a copy made a moment ago by another process is safe; elsewhere the name was checked just before.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (Taken(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

void InjectSetAsideFailureForTesting(int error) {
    g_failure = error;
}
void ClearSetAsideFailureForTesting() {
    g_failure = 0;
}

Result<std::filesystem::path> SetAside(const std::filesystem::path& path) {
    const std::string shown = path.string();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        const int e = errno;
        return Status::Failure("'" + shown + "' could not be set aside: " + std::strerror(e),
                               std::error_code(e, std::generic_category()));
    }
    for (int n = 1; n <= MaxCopies; ++n) {
        const std::filesystem::path name = CopyName(path, n);
        if (Taken(name)) continue;
        const int e = g_failure != 0 ? g_failure : RenameNoReplace(path, name);
        if (e == 0) return name;
        if (e == EEXIST) continue;  // taken between the check and the move
        return Status::Failure(
            "'" + shown + "' could not be moved to '" + name.string() + "': " + std::strerror(e),
            std::error_code(e, std::generic_category()));
    }
    return Status::Failure("'" + shown + "' could not be set aside: " + std::to_string(MaxCopies) +
                               " copies set aside earlier take every name; remove some of them",
                           std::make_error_code(std::errc::file_exists));
}

}  // namespace engine
