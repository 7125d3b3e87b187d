/*
 * Queues screenshots with the render system, which later calls back into the PNG writer here; the
 * picture is encoded in memory first, so a failed encoding never touches the file.
 */
#include "engine/render/ScreenCapture.h"

#include <string>

#include <stb_image_write.h>

#include "engine/io/AtomicFile.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    RenderSystem::Current().RequestCapture(path);
}

Status ScreenCapture::WritePng(const PixelImage& image, const std::string& path) {
    // The encoder gets a bare pointer and trusts the sizes, so the buffer must match them exactly:
    // 2 x 2 pixels need 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return Status::Failure("no picture to save");
    // Screenshots are taken during play: a light compression keeps the frame that takes one short.
    stbi_write_png_compression_level = 2;
    std::string png;
    // Appends, because the encoder may deliver its output in several pieces.
    auto collect = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(collect, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4) ||
        png.empty())
        return Status::Failure("cannot encode the picture as PNG");
    return AtomicFile::Write(path, png);
}

}  // namespace engine
