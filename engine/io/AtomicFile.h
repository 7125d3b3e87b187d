// Whole-file writes that never leave a broken or empty file behind, and the plain whole-file read that goes
// with them. Saves, the key-value store and tools write through here. POSIX only; depends on Status.h and
// engine/platform (a browser's storage gets each replaced file).
#pragma once

#include <cstddef>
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

// Size limits for ReadFile, by what is read: the files the game keeps for the player (a save, the
// preferences, the settings: a few kilobytes each) and assets (scene files, fonts, pictures).
inline constexpr std::size_t SmallFileLimit = std::size_t{1} << 20;
inline constexpr std::size_t AssetFileLimit = std::size_t{64} << 20;

// The whole content of a regular file of at most `maxBytes`, or why it could not be read. NotFound() tells a
// missing file apart, ReadRefused() a path that is there but is no file to read: a folder, a pipe, a device
// (also through a symbolic link), or a file over the limit. Such a path is refused at once, without reading
// from it, so a pipe cannot block the caller and a device cannot fill the memory.
Result<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes = AssetFileLimit);
// True when ReadFile refused the path for what it is; reading it again would not help.
bool ReadRefused(const Status& status);

// ---- test seam: not for game code ----
// The next reads fail with `error` (EIO, EACCES...) as if the system had said so, until cleared.
void InjectReadFailureForTesting(int error);
void ClearReadFailureForTesting();

}  // namespace engine
