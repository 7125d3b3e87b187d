// The root of a user interface drawn over the screen (screen space, overlay). A canvas fills the screen; its
// scale factor maps layout units to pixels, either a fixed factor or one derived from a reference resolution
// so that a layout authored at, say, 1080x1920 fits any screen. Canvases draw in sort order, then in
// hierarchy order; inside a canvas parents draw before children and later siblings on top of earlier ones.
// Depends on engine/core and the layout of UIRect.h.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Graphic;
class Canvas;

// One graphic to draw (or hit-test), with its placement on the screen.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    UIPlacement placement;
};

class Canvas final : public Component {
public:
    // Editor-set.
    std::int32_t sortOrder = 0;
    // Layout size the interface was designed at; (0, 0), the default, switches the reference off and
    // `scaleFactor` applies. A scene file that gives it must give two sides above 0.
    Vector2 referenceResolution{0.0f, 0.0f};
    // With a reference resolution: 0 fits the width, 1 the height, values between blend the two.
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    void VisitFields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pixels per layout unit on the current screen.
    float ScaleFactor() const;
    // The canvas's rectangle (the screen in layout units, centred on the origin) and its matrix to pixels.
    // The canvas's own Transform does not move an overlay canvas.
    UIPlacement ScreenPlacement() const;

    // Enabled canvases on active objects, bottom first (the order they draw in). A canvas inside another one
    // is a root of its own: it fills the screen and sorts by its own order.
    static std::vector<Canvas*> SortedCanvases();
    // Every enabled graphic on an active object under an enabled canvas, bottom first.
    static void CollectDrawItems(std::vector<UIDrawItem>& out);
};

}  // namespace engine
