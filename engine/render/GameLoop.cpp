#include "engine/render/GameLoop.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
// Game time is summed in steps; a frame that lands a hair short of a mark still counts as reaching it.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

GameLoop::GameLoop(World& world) : _world(world) {}

GameLoop::~GameLoop() {
    // The renderer's textures and buffers belong to the context that the window is about to take down.
    if (RenderSystem* rs = RenderSystem::Find()) rs->SetRenderer(nullptr);
    _window.reset();
}

Status GameLoop::Open(const RunSettings& settings) {
    _settings = settings;
    if (!_settings.screenshotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_settings.screenshotsDir, ec);
        if (ec)
            return Status::Failure(
                "cannot make the screenshot folder '" + _settings.screenshotsDir + "': " + ec.message(), ec);
    }
    if (!(_settings.everySeconds > 0.0)) _settings.everySeconds = 1.0;
    // The first drawn frame is always taken: it shows the boot scene's overlays before they fade.
    _nextShot = 0.0;

    RenderSystem& rs = RenderSystem::Current();
    if (!_settings.draw) {
        // Asked not to draw: the null renderer stays and no frame is built; the clock steps as in any
        // headless run.
        Log::Info("[render] not drawing");
        rs.SetDrawing(false);
        _settings.screenshotsDir.clear();
        UpdateScreenSize();
        return Status::Success();
    }
    if (Result<std::unique_ptr<Window>> window = Window::Open(_settings.window); !window) {
        Log::Warning("[render] no OpenGL context (", window.Error(), "): the game runs without drawing");
    } else {
        _window = std::move(window.Value());
        if (auto renderer = CreateOpenGlRenderer(_settings.samples, _settings.shadowFilter)) {
            Log::Info("[render] ", _window->Headless() ? "offscreen, " : "window, ",
                      renderer.Value()->Description());
            rs.SetRenderer(std::move(renderer.Value()));
            _drawing = true;
        } else {
            Log::Warning("[render] cannot draw with this OpenGL context (", renderer.Error(),
                         "): the game runs without drawing");
        }
    }
    rs.SetFrameTimeReadout(_settings.frameTimeReadout && _drawing);
    UpdateScreenSize();
    return Status::Success();
}

void GameLoop::UpdateScreenSize() {
    if (!_window) {
        Screen::SetResolution(_settings.window.width, _settings.window.height);
        return;
    }
    int dw = 1, dh = 1, pw = 1, ph = 1;
    _window->DrawableSize(dw, dh);
    _window->PointSize(pw, ph);
    _input.SetSizes(dw, dh, pw, ph);
    Screen::SetResolution(dw, dh);
    Screen::SetDpi(_window->Dpi());
}

bool GameLoop::PumpEvents() {
    if (!_window) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (_input.Translate(e, _world.Feed())) {
            case WindowSignal::Quit:
                _world.Quit();
                return false;
            case WindowSignal::Pause:
                _world.SendApplicationPause(true);
                break;
            case WindowSignal::Resume:
                _world.SendApplicationPause(false);
                _pacer.Restart();
                break;
            case WindowSignal::Resized:
                UpdateScreenSize();
                break;
            case WindowSignal::None:
                break;
        }
    }
    return true;
}

bool GameLoop::LimitReached(long frame) const {
    if (_settings.frames >= 0 && frame >= _settings.frames) return true;
    // Unscaled, so that a game that stops its clock (time scale 0) still ends its run.
    return _settings.seconds >= 0 && Time::UnscaledTime() + kTimeTolerance >= _settings.seconds;
}

void GameLoop::TakeScreenshot() {
    if (_settings.screenshotsDir.empty()) return;
    const double t = Time::UnscaledTime();
    if (t + kTimeTolerance < _nextShot) return;
    while (_nextShot <= t + kTimeTolerance)
        _nextShot += _settings.everySeconds;
    char name[64];
    std::snprintf(name, sizeof name, "shot-%03zu-%.2fs.png", _screenshots.size() + 1, t);
    const std::string path = (std::filesystem::path(_settings.screenshotsDir) / name).string();
    if (const Status saved = RenderSystem::Current().SaveFrame(path)) {
        _screenshots.push_back(path);
        Log::Info("[render] screenshot ", path);
    } else {
        Log::Warning("[render] screenshot '", path, "' not saved: ", saved.Error());
    }
}

bool GameLoop::Step() {
    if (LimitReached(_frame)) return false;
    if (!PumpEvents() || _world.QuitRequested()) return false;
    if (!Headless() && _input.Minimised()) {
        // Nothing to show: wait for the window to come back instead of spinning (a host that paces the
        // frames stops calling while its page is hidden).
        if (!platform::FramesPacedByHost()) SDL_WaitEventTimeout(nullptr, 100);
        return true;
    }
    // Where the host paces the frames, each takes the real time since the last one and nothing sleeps.
    const int target = platform::FramesPacedByHost() ? 0 : Application::TargetFrameRate();
    const double delta = Headless() ? 1.0 / (target > 0 ? target : 60) : _pacer.NextFrame(target);
    const auto started = std::chrono::steady_clock::now();
    _world.Frame(delta);
    ++_frame;
    TakeScreenshot();
    if (_window) _window->Present();
    if (_settings.frameTimes) MeasureFrame(started);
    return true;
}

void GameLoop::MeasureFrame(std::chrono::steady_clock::time_point started) {
    // The graphics run behind the program (a browser's in another process): the frame ends when they are
    // done.
    if (RenderSystem* rs = RenderSystem::Find()) rs->GetRenderer().Finish();
    _frameTimes.Add(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (Time::UnscaledTime() + kTimeTolerance < _nextFrameTimesReport) return;
    while (_nextFrameTimesReport <= Time::UnscaledTime() + kTimeTolerance)
        _nextFrameTimesReport += FrameTimesEvery;
    Log::Info("[render] frame time: ", _frameTimes.Report());
}

long GameLoop::Run() {
    _frame = 0;
    platform::RunMainLoop([this] { return Step(); });
    return _frame;
}

}  // namespace engine
