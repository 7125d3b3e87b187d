// Moving a file that cannot be used out of the way, so that nothing in it is lost: the save and the key-value
// store set a damaged file aside before a new one takes its place. POSIX only; depends on Status.h.
#pragma once

#include <filesystem>

#include "engine/core/Status.h"

namespace engine {

// Renames whatever is at `path` (a file, a folder, a link) to the first free name of "<path>.bad",
// "<path>.2.bad", "<path>.3.bad"... and returns that name. A copy set aside earlier is never replaced. On a
// failure nothing is moved and the Status says why (NotFound() when there was nothing to move).
Result<std::filesystem::path> SetAside(const std::filesystem::path& path);

// ---- test seam: not for game code ----
// The next moves fail with `error` (EROFS, EACCES...) as if the system had said so, until cleared.
void InjectSetAsideFailureForTesting(int error);
void ClearSetAsideFailureForTesting();

}  // namespace engine
