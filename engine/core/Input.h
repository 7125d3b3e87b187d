// Input state of the current frame: keys went down / are held / went up, and touches with their phases and
// finger ids. A device layer (or a test) feeds events; the World turns them into this frame's state at the
// start of each frame. On the desktop the mouse is the first touch; the device's back key is Escape.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector.h"

namespace engine {

enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 304,
    LeftControl = 306,
};
inline constexpr int KeyCodeCount = 512;

template <>
struct EnumNames<KeyCode> {
    static std::span<const EnumEntry> Entries();
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // screen pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// What the device layer feeds between frames. Events are applied in order at the next frame's start.
class InputFeed {
public:
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    void Clear() { _events.clear(); }

private:
    friend class Input;
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, TouchCancel };
    struct Event {
        Kind kind;
        KeyCode key;
        int finger;
        Vector2 position;
    };
    std::vector<Event> _events;
};

class Input {
public:
    // Queries of the current frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static std::size_t TouchCount();
    static const Touch& GetTouch(std::size_t index);
    static const std::vector<Touch>& Touches();
    // The touch with this finger id this frame, or nullptr.
    [[nodiscard]] static const Touch* FindTouch(int fingerId);

    // Per world: applies the fed events to make the new frame's state.
    void BeginFrame(InputFeed& feed);
    InputFeed& Feed() { return _feed; }

private:
    static Input& Current();
    static std::size_t Index(KeyCode key);

    InputFeed _feed;
    std::array<bool, KeyCodeCount> _held{};
    std::array<bool, KeyCodeCount> _down{};
    std::array<bool, KeyCodeCount> _up{};
    std::vector<Touch> _touches;
};

}  // namespace engine
