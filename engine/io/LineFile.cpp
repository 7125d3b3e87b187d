#include "engine/io/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

namespace {

std::error_code Errno(int e) {
    return {e, std::generic_category()};
}

// Whether the file ends in the middle of a line (a write that a crash cut short).
bool EndsMidLine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
    char last = '\n';
    return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

}  // namespace

LineFile::~LineFile() {
    Close();
}

void LineFile::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _path.clear();
}

Status LineFile::Append(const std::filesystem::path& path, std::string_view line) {
    std::string bytes;
    if (_fd < 0 || path != _path) {
        Close();
        const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int e = errno;
            return Status::Failure("cannot append to '" + path.string() + "': " + std::strerror(e), Errno(e));
        }
        _fd = fd;
        _path = path;
        if (EndsMidLine(_fd)) bytes += '\n';
    }
    bytes.append(line);
    bytes += '\n';
    // One write for the whole line: with O_APPEND it lands whole at the end. A short write (a full disk) is
    // finished by further writes; the line is then complete or cut at its end, never interleaved.
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t n = ::write(_fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            const std::string shown = _path.string();
            Close();
            return Status::Failure("cannot append to '" + shown + "': " + std::strerror(e), Errno(e));
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return Status::Success();
}

}  // namespace engine
