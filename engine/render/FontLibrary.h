// The fonts of a run by resource name, each with its atlas: "DejaVuSans" is `<assets>/fonts/DejaVuSans.ttf`.
// An empty name is the default font. A font that cannot be loaded is reported once and the default font
// stands in for it. Depends on Font.h and engine/io's asset names.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

class FontLibrary {
public:
    static constexpr std::string_view DefaultFont = "DejaVuSans";
    static constexpr std::string_view FolderName = "fonts";

    // Fonts from `<assetsPath>/fonts`; with an empty path, the current World's assets path.
    explicit FontLibrary(std::filesystem::path assetsPath = {});

    // The atlas's index, or -1 when not even the default font can be loaded.
    [[nodiscard]] int Find(std::string_view name);
    FontAtlas* Atlas(int index) {
        return index >= 0 && index < Count() ? _atlases[static_cast<std::size_t>(index)].get() : nullptr;
    }
    int Count() const { return static_cast<int>(_atlases.size()); }

private:
    int LoadNamed(std::string_view name);
    std::filesystem::path Folder() const;

    std::filesystem::path _assetsPath;
    std::vector<std::unique_ptr<FontAtlas>> _atlases;
    std::map<std::string, int, std::less<>> _byName;  // -1: failed
};

}  // namespace engine
