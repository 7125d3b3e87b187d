#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/platform/PersistentFiles.h"

namespace engine {

namespace {

struct InjectedFault {
    AtomicFile::Step step;
    AtomicFile::Fault fault;
};
std::optional<InjectedFault> g_fault;

bool FaultAt(AtomicFile::Step step, AtomicFile::Fault fault) {
    return g_fault && g_fault->step == step && g_fault->fault == fault;
}

std::error_code Errno(int e) {
    return {e, std::generic_category()};
}

std::string Describe(int e) {
    return std::strerror(e);
}

Status Crashed(AtomicFile::Step step) {
    return Status::Failure(
        "write stopped dead at step '" + std::string(StepName(step)) + "' (simulated crash)", Errno(EIO));
}

// Writes all of `bytes`, going on after short writes and signals. Returns 0 or an errno value.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Syncs a folder so that a rename inside it survives a power cut. Filesystems that cannot sync folders say
// EINVAL; there the rename is as durable as it gets.
int SyncFolder(const std::filesystem::path& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return errno;
    int rc = 0;
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) rc = errno;
    ::close(dfd);
    return rc;
}

// Temporary files of this target that a write killed half-way (a crash, a power cut) left behind. Only names
// of our own pattern are touched, and a failure to remove one is no reason to fail the write.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& fileName) {
    const std::string prefix = "." + fileName + ".tmp-";
    constexpr std::size_t RandomPart = 6;  // the XXXXXX of mkostemp
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + RandomPart && name.compare(0, prefix.size(), prefix) == 0)
            ::unlink(it->path().c_str());
    }
}

}  // namespace

std::string_view StepName(AtomicFile::Step step) {
    switch (step) {
        case AtomicFile::Step::CreateTemp:
            return "create temporary file";
        case AtomicFile::Step::Write:
            return "write";
        case AtomicFile::Step::Sync:
            return "fsync";
        case AtomicFile::Step::Close:
            return "close";
        case AtomicFile::Step::Rename:
            return "rename";
        case AtomicFile::Step::SyncFolder:
            return "fsync folder";
    }
    return "?";
}

void AtomicFile::InjectFaultForTesting(Step step, Fault fault) {
    g_fault = InjectedFault{step, fault};
}
void AtomicFile::ClearFaultForTesting() {
    g_fault.reset();
}

Status AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    const std::string shown = path.string();
    if (path.filename().empty())
        return Status::Failure("cannot write '" + shown + "': not a file name", Errno(EINVAL));
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    // ---- create ----
    if (FaultAt(Step::CreateTemp, Fault::Crash)) return Crashed(Step::CreateTemp);
    std::string tmpl = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = -1;
    int createError = 0;
    if (FaultAt(Step::CreateTemp, Fault::Fail))
        createError = EACCES;
    else if ((fd = ::mkostemp(name.data(), O_CLOEXEC)) < 0)
        createError = errno;
    if (createError != 0) {
        const int e = createError;
        return Status::Failure("cannot write '" + shown + "': " + std::string(StepName(Step::CreateTemp)) +
                                   " in '" + folder.string() + "' failed: " + Describe(e),
                               Errno(e));
    }
    const std::string tmp(name.data());

    // Undoes the temporary file after a failure at `step`; the target is never touched before the rename.
    auto fail = [&](Step step, int e) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return Status::Failure(
            "cannot write '" + shown + "': " + std::string(StepName(step)) + " failed: " + Describe(e),
            Errno(e));
    };
    auto crash = [&](Step step) {
        if (fd >= 0) ::close(fd);  // a dying process closes its files; the temporary file stays behind
        return Crashed(step);
    };

    // ---- write ----
    if (FaultAt(Step::Write, Fault::Crash)) {
        (void)WriteAll(fd, bytes.substr(0, bytes.size() / 2));
        return crash(Step::Write);
    }
    if (FaultAt(Step::Write, Fault::Fail)) {
        (void)WriteAll(fd, bytes.substr(0, bytes.size() / 2));
        return fail(Step::Write, ENOSPC);
    }
    if (const int e = WriteAll(fd, bytes)) return fail(Step::Write, e);

    // ---- sync ----
    if (FaultAt(Step::Sync, Fault::Crash)) return crash(Step::Sync);
    if (FaultAt(Step::Sync, Fault::Fail)) return fail(Step::Sync, EIO);
    if (::fsync(fd) != 0) return fail(Step::Sync, errno);

    // ---- close ----
    if (FaultAt(Step::Close, Fault::Crash)) return crash(Step::Close);
    if (FaultAt(Step::Close, Fault::Fail)) return fail(Step::Close, EIO);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(Step::Close, errno);

    // ---- rename ----
    if (FaultAt(Step::Rename, Fault::Crash)) return crash(Step::Rename);
    if (FaultAt(Step::Rename, Fault::Fail)) return fail(Step::Rename, EXDEV);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(Step::Rename, errno);
    RemoveStaleTemporaries(folder, path.filename().string());
    // Where the folder lives in memory over a browser's storage, the storage gets the new file now.
    platform::Persist();

    // ---- sync the folder ----
    // The new content is in place from here on; a failure now only means it may not survive a power cut.
    if (FaultAt(Step::SyncFolder, Fault::Crash)) return Crashed(Step::SyncFolder);
    const int e = FaultAt(Step::SyncFolder, Fault::Fail) ? EIO : SyncFolder(folder);
    if (e != 0)
        return Status::Failure(
            "'" + shown + "' was replaced, but its folder could not be synced to disk: " + Describe(e),
            Errno(e));
    return Status::Success();
}

namespace {

int g_readFailure = 0;

// What a path that is no regular file turned out to be, for messages.
const char* Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO), not a regular file";
    if (S_ISCHR(mode)) return "a character device, not a regular file";
    if (S_ISBLK(mode)) return "a block device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

// The codes a refusal carries; a read of a regular file never fails with them.
constexpr int RefusedNotAFile = ENOTSUP;
constexpr int RefusedTooLarge = EFBIG;

Status TooLarge(const std::string& shown, std::uintmax_t size, std::size_t maxBytes) {
    return Status::Failure("cannot read '" + shown + "': it is " + std::to_string(size) +
                               " bytes, more than the " + std::to_string(maxBytes) +
                               " bytes a file of this kind may have",
                           Errno(RefusedTooLarge));
}

}  // namespace

void InjectReadFailureForTesting(int error) {
    g_readFailure = error;
}
void ClearReadFailureForTesting() {
    g_readFailure = 0;
}

bool ReadRefused(const Status& status) {
    const std::error_code code = status.Code();
    return code.category() == std::generic_category() &&
           (code.value() == EISDIR || code.value() == RefusedNotAFile || code.value() == RefusedTooLarge);
}

Result<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string shown = path.string();
    auto failed = [&](int e) {
        return Status::Failure("cannot read '" + shown + "': " + Describe(e), Errno(e));
    };
    // Non-blocking, so that opening a pipe returns at once; the flag is dropped again for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failed(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return failed(e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        const bool link = std::filesystem::is_symlink(path);
        return Status::Failure(
            "cannot read '" + shown + "': it is " + (link ? "a symbolic link to " : "") + Kind(st.st_mode),
            Errno(S_ISDIR(st.st_mode) ? EISDIR : RefusedNotAFile));
    }
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return TooLarge(shown, static_cast<std::uintmax_t>(st.st_size), maxBytes);
    }
    if (g_readFailure != 0) {
        ::close(fd);
        return failed(g_readFailure);
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return failed(e);
        }
        // A file that grows while it is read, or one whose size the system does not know, stops at the limit.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return Status::Failure("cannot read '" + shown + "': it holds more than the " +
                                       std::to_string(maxBytes) + " bytes a file of this kind may have",
                                   Errno(RefusedTooLarge));
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

}  // namespace engine
