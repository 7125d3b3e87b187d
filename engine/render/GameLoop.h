// The game's run loop on a window or the offscreen surface: SDL events into the World's input, one World
// frame per loop, the frame drawn by the OpenGL renderer and shown. In a window frames are paced to the
// target frame rate and take the real time between them; headless they run as fast as they can while the
// game clock steps at the target rate, so N seconds of a headless run are N seconds of play. Screenshots can
// be taken every so many seconds of game time. Depends on engine/core and the rest of engine/render.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Status.h"
#include "engine/render/FramePacer.h"
#include "engine/render/FrameTimes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlInput.h"
#include "engine/render/Window.h"

namespace engine {

class World;

struct RunSettings {
    WindowSettings window;
    long frames = -1;            // stop after this many frames (-1: no limit)
    double seconds = -1;         // or once this much game time has passed
    std::string screenshotsDir;  // empty: no screenshots
    double everySeconds = 1.0;   // of game time between screenshots
    bool frameTimeReadout = false;
    // Measures each frame from its start to the end of its drawing (waiting for the graphics to finish) and
    // logs the median and 90th percentile every 5 s of game time: the same measure on every platform.
    bool frameTimes = false;
    int samples = 0;  // per pixel, for smooth edges; 1 switches that off, 0 takes what fits the device
    ShadowFilter shadowFilter = ShadowFilter::Device;  // how shadow edges are smoothed
    bool draw = true;  // false: no window or surface at all, the null renderer, frames stepped as headless
};

class GameLoop {
public:
    explicit GameLoop(World& world);
    ~GameLoop();  // puts the null renderer back while the context still exists, then closes the window
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Opens the surface and installs the renderer. Without any OpenGL context the game still runs, undrawn,
    // with the null renderer (a warning says so). Fails only when the screenshot folder cannot be made.
    Status Open(const RunSettings& settings);
    // Runs until a limit is reached, the window is closed or the game quits; the number of frames run. In a
    // browser the frames run after this call, which never returns (engine/platform/MainLoop.h).
    long Run();

    bool Headless() const { return !_window || _window->Headless(); }
    bool Drawing() const { return _drawing; }
    const std::vector<std::string>& Screenshots() const { return _screenshots; }

private:
    bool Step();  // one pass of the loop; false when the run should stop
    void MeasureFrame(std::chrono::steady_clock::time_point started);
    bool PumpEvents();  // false when the run should stop
    void UpdateScreenSize();
    void TakeScreenshot();
    bool LimitReached(long frame) const;

    World& _world;
    RunSettings _settings;
    std::unique_ptr<Window> _window;
    SdlInput _input;
    FramePacer _pacer;
    bool _drawing = false;
    double _nextShot = 0.0;
    long _frame = 0;
    FrameTimes _frameTimes;
    double _nextFrameTimesReport = FrameTimesEvery;
    static constexpr double FrameTimesEvery = 5.0;  // seconds of game time
    std::vector<std::string> _screenshots;
};

}  // namespace engine
