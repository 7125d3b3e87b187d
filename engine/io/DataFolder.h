// The persistent data folder: where saves, the key-value store and the local service logs live.
// `$XDG_DATA_HOME/jobrunner` when XDG_DATA_HOME is set and absolute, else `$HOME/.local/share/jobrunner`.
// The app puts the path into WorldSettings::persistentDataPath (a command-line option may override it).
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Status.h"

namespace engine {

class DataFolder {
public:
    static constexpr std::string_view AppFolderName = "jobrunner";

    // The default folder for this user, from the environment. Fails when neither XDG_DATA_HOME nor a home
    // folder gives an absolute path. Nothing is created.
    static Result<std::filesystem::path> DefaultPath();
    // The same rule on given values (null or empty when unset), so it can be checked without the environment.
    static Result<std::filesystem::path> PathFrom(const char* xdgDataHome, const char* home);

    // Makes `folder` (and any missing parents) with mode 0700 when it does not exist yet; an existing folder
    // keeps its mode. Fails when the path exists but is not a folder, or cannot be made.
    static Status Ensure(const std::filesystem::path& folder);
};

}  // namespace engine
