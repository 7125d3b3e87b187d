/*
 * Runs the drawing step of a World's frame: the builder fills one reused frame, the renderer draws
 * it, and queued captures are then read back from that renderer. Captures have to follow the draw,
 * since they save the picture last drawn. With drawing off the queue is still emptied.
 */
#include "engine/render/RenderSystem.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

// The libraries are declared before the builder, so they already exist when it is handed them.
RenderSystem::RenderSystem() : _renderer(std::make_unique<NullRenderer>()), _builder(_fonts, _sprites) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Current() {
    return World::Current().GetSubsystem<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindSubsystem<RenderSystem>() : nullptr;
}

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    // A null argument becomes a null renderer, so _renderer can be used without a check.
    _renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::OnRender() {
    if (!_drawing) {
        // No frame is built, so there is nothing to save; the asker learns why, as for any failed capture.
        for (const std::string& path : _captures)
            Log::Warning("[render] screenshot '", path, "' not saved: this run draws no frames");
        _captures.clear();
        return;
    }
    if (_readout) {
        const auto now = std::chrono::steady_clock::now();
        if (_haveLastDraw) {
            const double ms = std::chrono::duration<double, std::milli>(now - _lastDraw).count();
            // The first interval is taken whole, later ones move the value a tenth of the way:
            // from 16 ms, a 26 ms frame gives 17.
            _smoothedMs = _smoothedMs > 0.0 ? _smoothedMs + (ms - _smoothedMs) * 0.1 : ms;
            char text[48];
            std::snprintf(text, sizeof text, "%.1f ms", _smoothedMs);
            _builder.SetOverlayText(text);
        }
        _lastDraw = now;
        _haveLastDraw = true;
    } else {
        _builder.SetOverlayText({});
    }
    _builder.Build(_frame);
    _renderer->Draw(_frame, _fonts, _sprites);
    std::vector<std::string> captures;
    // Emptied before saving, so a path queued meanwhile waits for the next render.
    captures.swap(_captures);
    for (const std::string& path : captures)
        if (const Status saved = SaveFrame(path); !saved)
            Log::Warning("[render] screenshot '", path, "' not saved: ", saved.Error());
}

Status RenderSystem::SaveFrame(const std::string& path) {
    Result<PixelImage> image = _renderer->ReadPixels();
    if (!image) return image.GetStatus();
    if (Status written = ScreenCapture::WritePng(image.Value(), path); !written) return written;
    if (Trace::On()) Trace::Event("screenshot").Str("file", path);
    return Status::Success();
}

}  // namespace engine
