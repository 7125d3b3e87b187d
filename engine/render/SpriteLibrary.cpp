/*
 * Loads sprites on demand and hands out indices into a growing list. Find looks in the name map
 * first and otherwise resolves, reads and decodes the file, stopping at the first step that fails.
 * Either outcome is stored under the name.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/AssetPath.h"
#include "engine/io/AtomicFile.h"

namespace engine {

SpriteLibrary::SpriteLibrary(std::filesystem::path assetsPath) : _assetsPath(std::move(assetsPath)) {}

std::filesystem::path SpriteLibrary::Folder() const {
    std::filesystem::path assets = _assetsPath;
    if (assets.empty())
        if (World* w = World::CurrentOrNull()) assets = w->Settings().assetsPath;
    return assets / FolderName;
}

int SpriteLibrary::Find(std::string_view name) {
    if (name.empty()) return -1;
    // A stored -1 is returned too, so a failed sprite is neither read nor reported again.
    if (auto it = _byName.find(name); it != _byName.end()) return it->second;
    int index = -1;
    std::string error;
    if (auto file = AssetPath::Resolve(Folder(), name, {".png"}); !file) {
        error = file.Error();
    } else if (auto bytes = ReadFile(file.Value(), SpriteImage::MaxFileBytes); !bytes) {
        error = bytes.Error();
    } else if (auto image = SpriteImage::DecodePng(bytes.Value()); !image) {
        error = "'" + file.Value().string() + "': " + image.Error();
    } else {
        // Growth may move the images: a pointer from Image() can dangle after a later Find adds
        // one, while indices stay good.
        _images.push_back(std::move(image.Value()));
        index = Count() - 1;
    }
    if (index < 0)
        Log::Warning("[render] sprite '", name, "' is drawn as a plain colour: ", error,
                     " (sprites are .png files in ", Folder().string(), ")");
    _byName.emplace(std::string(name), index);
    return index;
}

}  // namespace engine
