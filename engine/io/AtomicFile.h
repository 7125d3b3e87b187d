// Whole-file writes that never leave a broken or empty file behind, and the plain whole-file read that goes
// with them. Saves, the key-value store and tools write through here. POSIX only; depends on Status.h and
// engine/platform (a browser's storage gets each replaced file).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Status.h"

namespace engine {

class AtomicFile {
public:
    // The steps of a write, in order; the test seam below can stop a write at any of them.
    enum class Step { CreateTemp, Write, Sync, Close, Rename, SyncFolder };

    // Replaces the file at `path` with `bytes`: a temporary file in the same folder gets all of it, is synced
    // to disk and renamed over the target, then the folder is synced. If anything fails, the temporary file
    // is removed, the old file stays as it was, and the Status says what went wrong. A crash at any moment
    // leaves either the old content or the new content, whole; the temporary file such a crash leaves is
    // removed by the next write of the same file that succeeds. The new file is private to the user (0600).
    static Status Write(const std::filesystem::path& path, std::string_view bytes);

    // ---- test seam: not for game code ----
    enum class Fault {
        Fail,   // the step reports an error (a full disk, an I/O error); the write cleans up as it would
        Crash,  // the process dies at the step: nothing more happens, not even clean-up
    };
    // The next writes stop at `step` until the fault is cleared. A crash at Write writes half the bytes.
    static void InjectFaultForTesting(Step step, Fault fault);
    static void ClearFaultForTesting();
};

// Name of a step for messages ("fsync").
std::string_view StepName(AtomicFile::Step step);

// The whole content of a file, or why it could not be read (NotFound() tells a missing file apart).
Result<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace engine
