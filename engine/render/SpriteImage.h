// A sprite's pixels decoded from a PNG file, in RGBA8 with the top row first. Only PNG is read (sprites ship
// with the game as .png files), and sizes are checked before any pixel memory is taken, so a damaged or
// hostile file fails with a message instead of crashing or eating memory. Depends on engine/io's Status.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Status.h"

namespace engine {

struct SpriteImage {
    static constexpr int MaxSide = 4096;  // larger than any interface sprite; a bigger one is a mistake
    static constexpr std::size_t MaxFileBytes = 32u << 20;

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // Decodes the bytes of a PNG file (any PNG colour type; the result is always RGBA8).
    static Result<SpriteImage> DecodePng(std::string_view bytes);
};

}  // namespace engine
