// SDL events into the engine's input feed: keys by their engine codes (Escape and the Android back key are
// the back key), the left mouse button as finger 0 on the desktop, real touches as fingers 1 and up, all in
// drawable pixels with the origin at the bottom-left. Also tells the run loop about quitting, pausing (focus
// lost or minimised) and resuming, and size changes. Depends on SDL2 and engine/core's input.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Input.h"

union SDL_Event;

namespace engine {

enum class WindowSignal { None, Quit, Pause, Resume, Resized };

// The engine key for an SDL key code, or KeyCode::None for keys the engine has no name for.
KeyCode KeyFromSdl(std::int32_t sdlKey);

class SdlInput {
public:
    static constexpr int MouseFinger = 0;

    // The drawable's pixels and the window's points, to map mouse positions on high-DPI screens.
    void SetSizes(int drawableWidth, int drawableHeight, int pointWidth, int pointHeight);
    WindowSignal Translate(const SDL_Event& event, InputFeed& feed);
    bool Paused() const { return !_focused || _minimised; }
    bool Minimised() const { return _minimised; }

private:
    Vector2 FromPoints(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;
    int FingerOf(std::int64_t touchFinger, bool add);
    WindowSignal PauseChange(bool wasPaused) const;

    int _drawableWidth = 1, _drawableHeight = 1;
    int _pointWidth = 1, _pointHeight = 1;
    bool _mouseDown = false;
    bool _focused = true;
    bool _minimised = false;
    std::vector<std::pair<std::int64_t, int>> _fingers;  // SDL finger id to engine finger id
};

}  // namespace engine
