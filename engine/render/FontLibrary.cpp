/*
 * Loads fonts by name from the assets folder, one atlas each, and hands out their indices. Find
 * tries the requested name and falls back to DefaultFont, both through LoadNamed.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/AssetPath.h"

namespace engine {

FontLibrary::FontLibrary(std::filesystem::path assetsPath) : _assetsPath(std::move(assetsPath)) {}

// A path given to the constructor wins; otherwise the current World's settings are asked at each
// call.
std::filesystem::path FontLibrary::Folder() const {
    std::filesystem::path assets = _assetsPath;
    if (assets.empty())
        if (World* w = World::CurrentOrNull()) assets = w->Settings().assetsPath;
    return assets / FolderName;
}

int FontLibrary::LoadNamed(std::string_view name) {
    if (auto it = _byName.find(name); it != _byName.end()) return it->second;
    int index = -1;
    auto file = AssetPath::Resolve(Folder(), name, {".ttf"});
    if (!file) {
        Log::Error("[render] font '", name, "': ", file.Error(), " (fonts are .ttf files in ",
                   Folder().string(), ")");
    } else {
        if (auto font = Font::Load(file.Value())) {
            _atlases.push_back(std::make_unique<FontAtlas>(std::move(font.Value())));
            index = Count() - 1;
        } else {
            Log::Error("[render] ", font.Error());
        }
    }
    // Failures are remembered as -1 too, so a missing font is looked for and logged once per name.
    _byName.emplace(std::string(name), index);
    return index;
}

int FontLibrary::Find(std::string_view name) {
    if (!name.empty() && name != DefaultFont) {
        const int index = LoadNamed(name);
        if (index >= 0) return index;
    }
    // Still -1 when the default font cannot be loaded either.
    return LoadNamed(DefaultFont);
}

}  // namespace engine
