// The interface sprites of a run by resource name: "loading" is `<assets>/sprites/loading.png`. Each is
// decoded once, on first use, and kept; its index stays valid for the library's life, so a renderer can
// upload it once and find it again by index. A sprite that cannot be loaded is reported once (a warning
// naming it and why) and then counts as absent, so the image draws its plain colour instead.
// Depends on SpriteImage.h and engine/io's asset names.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteImage.h"

namespace engine {

class SpriteLibrary {
public:
    static constexpr std::string_view FolderName = "sprites";

    // Sprites from `<assetsPath>/sprites`; with an empty path, the current World's assets path.
    explicit SpriteLibrary(std::filesystem::path assetsPath = {});

    // The sprite's index, or -1 when it is missing or cannot be decoded.
    [[nodiscard]] int Find(std::string_view name);
    const SpriteImage* Image(int index) const {
        return index >= 0 && index < Count() ? &_images[static_cast<std::size_t>(index)] : nullptr;
    }
    int Count() const { return static_cast<int>(_images.size()); }

private:
    std::filesystem::path Folder() const;

    std::filesystem::path _assetsPath;
    std::vector<SpriteImage> _images;
    std::map<std::string, int, std::less<>> _byName;  // -1: failed, and already reported
};

}  // namespace engine
