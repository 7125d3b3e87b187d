// The game's surface: a resizable, high-DPI aware SDL window with the platform's OpenGL context (3.3 core on
// the desktop; in a browser the page's canvas with WebGL2), or, headless or where no display can be opened,
// SDL's offscreen driver on Mesa's EGL (no X server needed). Only one exists at a time. Depends on SDL2 and
// engine/platform.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Status.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "jobrunner";
    int width = 540;  // in window points; the drawable may have more pixels on a high-DPI screen
    int height = 960;
    bool headless = false;
};

class Window {
public:
    // Fails with a message when no OpenGL 3.3 context can be made at all. A window that cannot be opened
    // falls back to the offscreen surface, with a warning.
    static Result<std::unique_ptr<Window>> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Headless() const { return _headless; }
    void DrawableSize(int& width, int& height) const;
    void PointSize(int& width, int& height) const;
    float Dpi() const;
    // Shows the frame just drawn (a window's buffers swap; offscreen nothing needs to happen).
    void Present();

private:
    Window() = default;
    Status Create(const WindowSettings& settings, bool offscreen);
    void Destroy();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _headless = false;
    bool _videoUp = false;
};

}  // namespace engine
