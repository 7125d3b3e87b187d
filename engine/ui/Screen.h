// The size of the screen (or window) in pixels and its density. The device layer sets it after it has made
// the World and again whenever the window changes size; tests set it directly. It lives in the World, so
// every new World starts at the default. Depends on engine/core.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;
    static constexpr float DefaultDpi = 96.0f;

    static int Width();
    static int Height();
    static float Dpi();
    // Sizes below one pixel are raised to one, and a dpi that is not above 0 becomes the default, so layout
    // never divides by zero. Needs a World.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
