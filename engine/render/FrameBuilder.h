// Turns the current World into a RenderFrame: enabled cameras in depth order, the first enabled light, every
// enabled mesh renderer and world text on an active object, and the canvases' images and texts in drawing
// order. Depends on engine/core, engine/ui and the render components.
#pragma once

#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"

namespace engine {

class FrameBuilder {
public:
    FrameBuilder(FontLibrary& fonts, SpriteLibrary& sprites) : _fonts(fonts), _sprites(sprites) {}

    void Build(RenderFrame& frame);
    // A line of text drawn at the top-left corner over everything (the frame-time readout); empty: none.
    void SetOverlayText(std::string text) { _overlay = std::move(text); }

private:
    void AddCameras(RenderFrame& frame);
    void AddLight(RenderFrame& frame);
    void AddMeshes(RenderFrame& frame);
    void AddWorldTexts(RenderFrame& frame);
    void AddInterface(RenderFrame& frame);
    void AddOverlay(RenderFrame& frame);

    FontLibrary& _fonts;
    SpriteLibrary& _sprites;
    std::string _overlay;
    // Kept between frames so that a steady scene is described without allocating.
    std::vector<Camera*> _cameras;
    std::vector<MeshDraw> _unsorted;
    std::vector<UIDrawItem> _items;
    TextLayoutResult _layout;
};

}  // namespace engine
