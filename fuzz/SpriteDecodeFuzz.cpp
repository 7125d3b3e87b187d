// A sprite's PNG bytes of arbitrary content: decoded to RGBA8 pixels within the size limits, or refused with
// a message, never a crash or a picture larger than the sides allow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzFiles.h"
#include "engine/render/SpriteImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto image = engine::SpriteImage::DecodePng(bytes);
    if (!image) {
        fuzz::Check(!image.Error().empty());
        return 0;
    }
    const engine::SpriteImage& sprite = image.Value();
    using engine::SpriteImage;
    fuzz::Check(sprite.width >= 1 && sprite.width <= SpriteImage::MaxSide && sprite.height >= 1 &&
                sprite.height <= SpriteImage::MaxSide);
    fuzz::Check(sprite.rgba.size() == static_cast<std::size_t>(sprite.width) * sprite.height * 4);
    return 0;
}
