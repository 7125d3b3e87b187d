#include "engine/render/Window.h"

#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/GlProfile.h"
#include "engine/platform/MainLoop.h"

#if defined(__SANITIZE_ADDRESS__)
#define JOBRUNNER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JOBRUNNER_ASAN 1
#endif
#endif

#if defined(JOBRUNNER_ASAN)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

#if defined(JOBRUNNER_ASAN)
// The graphics driver keeps a few allocations for the life of the process, and SDL unloads it when video
// stops, after which the leak checker can no longer say whose they were. Under AddressSanitizer the driver's
// libraries stay loaded until exit, so that tests/lsan.supp can name them.
void KeepGraphicsLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("dri") != std::string_view::npos || name.find("EGL") != std::string_view::npos ||
                name.find("GL") != std::string_view::npos || name.find("LLVM") != std::string_view::npos ||
                name.find("glapi") != std::string_view::npos || name.find("gbm") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGraphicsLibrariesLoaded() {}
#endif

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowSettings& settings) {
    std::unique_ptr<Window> w(new Window());
    if (!settings.headless) {
        const Status opened = w->Create(settings, false);
        if (opened) return w;
        Log::Warning("[render] no window (", opened.Error(), "); drawing offscreen instead");
        w->Destroy();
    }
    if (Status offscreen = w->Create(settings, true); !offscreen) {
        w->Destroy();
        return offscreen;
    }
    return w;
}

Window::~Window() {
    Destroy();
}

Status Window::Create(const WindowSettings& settings, bool offscreen) {
    // The driver is chosen when the video subsystem starts. Headless must be offscreen even where the
    // environment names another driver; a window takes whatever the environment or SDL prefers.
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Touches come as touch events and clicks as mouse events; neither should pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Status::Failure(std::string("SDL video: ") + SDL_GetError());
    _videoUp = true;
    _headless = offscreen;
    SDL_GL_ResetAttributes();
    const platform::GlContextRequest gl = platform::GlContext();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gl.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const int w = settings.width > 0 ? settings.width : 540;
    const int h = settings.height > 0 ? settings.height : 960;
    _window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) return Status::Failure(std::string("cannot open a window: ") + SDL_GetError());
    _context = SDL_GL_CreateContext(_window);
    if (!_context)
        return Status::Failure(std::string(gl.es ? "no OpenGL ES " : "no OpenGL ") +
                               std::to_string(gl.major) + "." + std::to_string(gl.minor) +
                               " context: " + SDL_GetError());
    SDL_GL_MakeCurrent(_window, _context);
    KeepGraphicsLibrariesLoaded();
    // The run loop paces frames itself; a swap must not wait for the display as well. Where the host paces
    // them (a browser), the swap is the host's business.
    if (!offscreen && !platform::FramesPacedByHost()) SDL_GL_SetSwapInterval(0);
    return Status::Success();
}

void Window::Destroy() {
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoUp = false;
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

void Window::PointSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

float Window::Dpi() const {
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f))
        return 96.0f;
    return ddpi;
}

void Window::Present() {
    if (!_headless) SDL_GL_SwapWindow(_window);
}

}  // namespace engine
