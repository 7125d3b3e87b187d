/*
 * Turns SDL events into calls on an input feed and a signal for the run loop. Translate handles
 * one event at a time: keys go through a code table, mouse and touch positions are converted to
 * bottom-left pixels, and window or app events change the focus and minimised flags. The pause
 * state is derived from those two flags, so Pause and Resume come only when their combination
 * changes. Mouse positions depend on the sizes last given to SetSizes, and touches on its drawable
 * size.
 */
#include "engine/render/SdlInput.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

KeyCode KeyFromSdl(std::int32_t key) {
    // Letters, digits, space and the control characters share their codes with the engine's keys.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key);
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(key);
    // SDL numbers F1 to F12 consecutively, and the sum needs the engine's keys to do the same:
    // SDLK_F3 is two past SDLK_F1, so it becomes KeyCode::F1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the device's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        default:
            return KeyCode::None;
    }
}

// Each size is kept at 1 or more, so that FromPoints never divides by zero when a size arrives as
// 0.
void SdlInput::SetSizes(int drawableWidth, int drawableHeight, int pointWidth, int pointHeight) {
    _drawableWidth = std::max(1, drawableWidth);
    _drawableHeight = std::max(1, drawableHeight);
    _pointWidth = std::max(1, pointWidth);
    _pointHeight = std::max(1, pointHeight);
}

// With 540x960 points on 1080x1920 pixels both scales are 2: point (10, 0) becomes x = 10.5 * 2 =
// 21 and y = 1920 - 0.5 * 2 = 1919, just under the top edge.
Vector2 SdlInput::FromPoints(int x, int y) const {
    // The centre of the point, in pixels, with y turned to count up from the bottom.
    const float sx = static_cast<float>(_drawableWidth) / static_cast<float>(_pointWidth);
    const float sy = static_cast<float>(_drawableHeight) / static_cast<float>(_pointHeight);
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(_drawableHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives touch positions as fractions of the window from its top-left corner, so the point
// sizes play no part. On a drawable 1920 high, y = 0.25 becomes 0.75 * 1920 = 1440.
Vector2 SdlInput::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(_drawableWidth), (1.0f - y) * static_cast<float>(_drawableHeight)};
}

// SDL's finger ids are arbitrary 64-bit values, so each is paired with a small engine id for as
// long as the finger is down. With `add` false an unknown finger gives -1 and nothing is stored.
int SdlInput::FingerOf(std::int64_t touchFinger, bool add) {
    for (const auto& [sdl, engineId] : _fingers)
        if (sdl == touchFinger) return engineId;
    if (!add) return -1;
    // The lowest free id from 1: finger 0 is the mouse.
    int id = 1;
    // Ids freed by lifted fingers are used again: with 1 and 3 held, the next finger gets 2.
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == id; }))
        ++id;
    _fingers.emplace_back(touchFinger, id);
    return id;
}

// Compares the state before an event with the one after it. Losing focus and then being minimised
// gives a single Pause, and Resume waits until both have been undone.
WindowSignal SdlInput::PauseChange(bool wasPaused) const {
    if (Paused() == wasPaused) return WindowSignal::None;
    return Paused() ? WindowSignal::Pause : WindowSignal::Resume;
}

WindowSignal SdlInput::Translate(const SDL_Event& e, InputFeed& feed) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowSignal::Quit;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL repeat its key-down event; the feed gets only the first.
            if (e.key.repeat) return WindowSignal::None;
            const KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return WindowSignal::None;
            if (e.type == SDL_KEYDOWN)
                feed.KeyDown(k);
            else
                feed.KeyUp(k);
            return WindowSignal::None;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches are dropped, since the same touch also
            // arrives as a finger event. A second press while the button counts as down is
            // ignored, so the feed sees one down per drag.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _mouseDown)
                return WindowSignal::None;
            _mouseDown = true;
            feed.TouchDown(MouseFinger, FromPoints(e.button.x, e.button.y));
            return WindowSignal::None;
        case SDL_MOUSEMOTION:
            // Movement matters only during a drag; a hovering mouse has no finger in the feed.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return WindowSignal::None;
            feed.TouchMove(MouseFinger, FromPoints(e.motion.x, e.motion.y));
            return WindowSignal::None;
        case SDL_MOUSEBUTTONUP:
            // A release without a matching press is dropped, which includes the one that follows a
            // drag cancelled by loss of focus.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown)
                return WindowSignal::None;
            _mouseDown = false;
            feed.TouchUp(MouseFinger, FromPoints(e.button.x, e.button.y));
            return WindowSignal::None;
        case SDL_FINGERDOWN:
            feed.TouchDown(FingerOf(e.tfinger.fingerId, true), FromNormalised(e.tfinger.x, e.tfinger.y));
            return WindowSignal::None;
        case SDL_FINGERMOTION:
            // Motion for a finger whose press was not seen is ignored; it must not claim an id
            // here.
            if (const int id = FingerOf(e.tfinger.fingerId, false); id >= 0)
                feed.TouchMove(id, FromNormalised(e.tfinger.x, e.tfinger.y));
            return WindowSignal::None;
        case SDL_FINGERUP:
            if (const int id = FingerOf(e.tfinger.fingerId, false); id >= 0) {
                feed.TouchUp(id, FromNormalised(e.tfinger.x, e.tfinger.y));
                // The pair goes only after TouchUp has used the id, which is then free for the
                // next finger.
                std::erase_if(_fingers, [&](const auto& f) { return f.second == id; });
            }
            return WindowSignal::None;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: {
            const bool was = Paused();
            // Shares the flag with the window's own minimise and restore events, so whichever
            // arrives last decides it.
            _minimised = e.type == SDL_APP_WILLENTERBACKGROUND;
            return PauseChange(was);
        }
        case SDL_WINDOWEVENT: {
            // Must be read before the flags change below, or PauseChange would find no difference.
            const bool was = Paused();
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return WindowSignal::Quit;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The stored sizes are unchanged at this point; positions keep the old scale
                    // until SetSizes is called.
                    return WindowSignal::Resized;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    // A drag cannot go on where the window no longer gets the mouse.
                    if (_mouseDown) {
                        // Cleared along with the cancel, so a late button-up does not end the same
                        // touch twice.
                        _mouseDown = false;
                        feed.TouchCancel(MouseFinger);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimised = false;
                    break;
                default:
                    break;
            }
            return PauseChange(was);
        }
        default:
            return WindowSignal::None;
    }
}

}  // namespace engine
