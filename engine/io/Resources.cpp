/*
 * Turns resource names into files below the current World's resources folder and reads them,
 * adding the resource's name to errors.
 */
#include "engine/io/Resources.h"

#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"

namespace engine {

std::filesystem::path Resources::Folder() {
    return std::filesystem::path(World::Current().Settings().assetsPath) / FolderName;
}

Result<std::filesystem::path> Resources::Resolve(std::string_view name,
                                                 std::initializer_list<std::string_view> extensions) {
    Result<std::filesystem::path> path = AssetPath::Resolve(Folder(), name, extensions);
    if (!path)
        return Status::Failure("resource '" + std::string(name) + "': " + path.Error(),
                               path.GetStatus().Code());
    return path;
}

Result<std::string> Resources::LoadText(std::string_view name,
                                        std::initializer_list<std::string_view> extensions) {
    Result<std::filesystem::path> path = Resolve(name, extensions);
    // Returned as it is, because Resolve has already put the resource's name in the message; the
    // read error below has not.
    if (!path) return path.GetStatus();
    Result<std::string> text = ReadFile(path.Value());
    if (!text)
        return Status::Failure("resource '" + std::string(name) + "': " + text.Error(),
                               text.GetStatus().Code());
    return text;
}

}  // namespace engine
