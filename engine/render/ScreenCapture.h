// Pictures of the screen as PNG files. Depends on RenderSystem.h.
#pragma once

#include <string>

#include "engine/core/Status.h"
#include "engine/render/Renderer.h"

namespace engine {

class ScreenCapture {
public:
    // Saves the current frame as a PNG at `path` once it has been drawn, at the end of this frame's render
    // phase. The folder must exist; a failure is logged with the path.
    static void CaptureScreenshot(const std::string& path);
    // Writes pixels as a PNG file (whole or not at all).
    static Status WritePng(const PixelImage& image, const std::string& path);
};

}  // namespace engine
