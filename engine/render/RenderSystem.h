// Draws the World once per frame, in the frame's render phase: builds the frame from the scene and hands it
// to the renderer, then fulfils the screen captures asked for during the frame. A World subsystem, made on
// first use with the null renderer; the game's run loop installs the OpenGL one. Depends on engine/core and
// the rest of engine/render.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class RenderSystem final : public Subsystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The render system of the current World, made on first use.
    static RenderSystem& Current();
    [[nodiscard]] static RenderSystem* Find();

    // Nullptr puts the null renderer back. A renderer that holds graphics resources must be replaced (or
    // the World destroyed) while its context is still current.
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& GetRenderer() { return *_renderer; }
    FontLibrary& Fonts() { return _fonts; }
    SpriteLibrary& Sprites() { return _sprites; }
    const RenderFrame& LastFrame() const { return _frame; }

    // Off: the render phase builds no frame and draws nothing (a run that never shows or captures a picture
    // need not pay for one). On by default.
    void SetDrawing(bool on) { _drawing = on; }

    // Shows the measured time between drawn frames in the top-left corner (debug builds switch it on).
    void SetFrameTimeReadout(bool on) { _readout = on; }

    // Saves the frame last drawn as a PNG at `path` now.
    Status SaveFrame(const std::string& path);
    // Saves the current frame at `path` once it has been drawn (in this frame's render phase).
    void RequestCapture(std::string path) { _captures.push_back(std::move(path)); }

    void OnRender() override;

private:
    std::unique_ptr<Renderer> _renderer;
    FontLibrary _fonts;
    SpriteLibrary _sprites;
    FrameBuilder _builder;
    RenderFrame _frame;
    std::vector<std::string> _captures;
    bool _drawing = true;
    bool _readout = false;
    bool _haveLastDraw = false;
    std::chrono::steady_clock::time_point _lastDraw;
    double _smoothedMs = 0.0;
};

}  // namespace engine
