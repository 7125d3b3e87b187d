// A log file that grows by whole lines: each Append adds one line with a single write to a file opened for
// appending, so a crash loses at most the line being written and never garbles an earlier one. The local
// service backends keep their event logs this way. POSIX only; depends on Status.h.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Status.h"

namespace engine {

class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Appends `line` and a line break to the file at `path` (made private to the user, 0600, when new). The
    // file stays open between calls; another path closes it and opens that one. A file whose last line was
    // cut short by a crash gets a line break first, so the new line stands on its own.
    Status Append(const std::filesystem::path& path, std::string_view line);
    void Close();

private:
    std::filesystem::path _path;
    int _fd = -1;
};

}  // namespace engine
