/*
 * Looks up single pixels in a captured image, and stands in for a real renderer by remembering
 * only the frame count and the last size.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

Color PixelImage::At(int x, int yFromBottom) const {
    if (x < 0 || yFromBottom < 0 || x >= width || yFromBottom >= height) return Color::Clear();
    // Rows are stored from the top, so y is flipped: at height 4, y 0 reads row 3.
    const std::size_t row = static_cast<std::size_t>(height - 1 - yFromBottom);
    const std::size_t i = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void NullRenderer::Draw(const RenderFrame& frame, FontLibrary&, const SpriteLibrary&) {
    ++_frames;
    _width = frame.width;
    _height = frame.height;
}

Result<PixelImage> NullRenderer::ReadPixels() {
    PixelImage out;
    // Before the first draw both sizes are 0, which gives a picture of one pixel.
    out.width = std::max(1, _width);
    out.height = std::max(1, _height);
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return out;
}

}  // namespace engine
