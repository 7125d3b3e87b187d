// What draws a RenderFrame: the OpenGL renderer in the game, the null renderer in tests and wherever no
// graphics context can be made. Depends on RenderFrame.h, FontLibrary.h and SpriteLibrary.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Status.h"
#include "engine/math/Color.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

// Pixels in RGBA8, the top row first (as PNG files store them).
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) with y counted up from the bottom row, as the screen's coordinates are.
    Color At(int x, int yFromBottom) const;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* Name() const = 0;
    // What draws, for the log ("4.5 (Core Profile) Mesa ..., llvmpipe ..., 1 sample per pixel").
    virtual std::string Description() const { return Name(); }
    // Draws the frame into the current target (the window's back buffer or the offscreen surface).
    virtual void Draw(const RenderFrame& frame, FontLibrary& fonts, const SpriteLibrary& sprites) = 0;
    // The pixels of the frame last drawn; a failure when there are none.
    virtual Result<PixelImage> ReadPixels() = 0;
    // Returns once everything drawn so far is done (for measuring).
    virtual void Finish() {}
};

// How a shadow's edge is smoothed: by one filtered lookup of the shadow map (a texel wide, cheap), by a tent
// over 4 x 4 texels (four lookups, soft) or as fits the device.
enum class ShadowFilter : std::int32_t { Device = 0, Single = 1, Tent = 2 };

// The OpenGL 3.3 renderer for the context that is current (see Window), drawing with `samples` samples per
// pixel for smooth edges (1: none; more than the context allows: its maximum; 0: what fits the device, fewer
// on a software rasteriser) and its shadows' edges smoothed by `shadowFilter` (the device's choice being the
// cheap one on a software rasteriser); a failure with a message when that context cannot draw. Destroy it
// while the context still exists.
Result<std::unique_ptr<Renderer>> CreateOpenGlRenderer(int samples = 0,
                                                       ShadowFilter shadowFilter = ShadowFilter::Device);

// Draws nothing and counts what it was given; its picture is black, at the frame's size, so that captures
// can be checked where no graphics context exists.
class NullRenderer final : public Renderer {
public:
    const char* Name() const override { return "null"; }
    void Draw(const RenderFrame& frame, FontLibrary& fonts, const SpriteLibrary& sprites) override;
    Result<PixelImage> ReadPixels() override;

    int FramesDrawn() const { return _frames; }

private:
    int _frames = 0;
    int _width = 0, _height = 0;
};

}  // namespace engine
