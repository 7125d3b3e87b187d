#include "engine/render/SpriteImage.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

// A private copy of the decoder limited to PNG: the shared stb library would accept every format it knows,
// and sprites have no business being anything but PNG.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

namespace engine {

namespace {

static_assert(SpriteImage::MaxSide == STBI_MAX_DIMENSIONS);

std::error_code Invalid() {
    return std::make_error_code(std::errc::invalid_argument);
}

constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct StbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// Every chunk up to the end chunk must lie inside the file: the decoder would otherwise grow its buffer to
// whatever length a chunk claims (a file of a kilobyte could make it ask for gigabytes) before it finds the
// bytes missing. A file that stops between two chunks is left to the decoder to judge.
Status ChunksFit(std::string_view bytes) {
    std::size_t at = sizeof PngSignature;
    while (bytes.size() - at >= 8) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::uint32_t length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                     (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
        const std::string type(bytes.substr(at + 4, 4));
        // What follows the length and the type holds the data, then a 4-byte check sum.
        const std::size_t rest = bytes.size() - at - 8;
        const std::size_t left = rest >= 4 ? rest - 4 : 0;
        if (rest < 4 || length > left)
            return Status::Failure("the PNG chunk '" + type + "' claims " + std::to_string(length) +
                                       " bytes where the file holds " + std::to_string(left),
                                   Invalid());
        if (type == "IEND") break;
        at += 12 + length;
    }
    return Status::Success();
}

}  // namespace

Result<SpriteImage> SpriteImage::DecodePng(std::string_view bytes) {
    if (bytes.size() > MaxFileBytes)
        return Status::Failure("the file is larger than " + std::to_string(MaxFileBytes >> 20) + " MiB",
                               Invalid());
    if (bytes.size() < sizeof PngSignature || std::memcmp(bytes.data(), PngSignature, sizeof PngSignature))
        return Status::Failure("the file is not a PNG image", Invalid());
    if (Status fits = ChunksFit(bytes); !fits) return fits;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone first: the size is known before a byte of pixels is allocated.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels))
        return Status::Failure(std::string("the PNG header cannot be read (") + stbi_failure_reason() + ")",
                               Invalid());
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
        return Status::Failure("the image is " + std::to_string(w) + "x" + std::to_string(h) +
                                   " pixels; sprites are 1 to " + std::to_string(MaxSide) + " pixels a side",
                               Invalid());
    std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(data, length, &w, &h, &channels, 4));
    if (!pixels)
        return Status::Failure(std::string("the PNG image cannot be decoded (") + stbi_failure_reason() + ")",
                               Invalid());
    SpriteImage image;
    image.width = w;
    image.height = h;
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    image.rgba.assign(pixels.get(), pixels.get() + size);
    return image;
}

}  // namespace engine
