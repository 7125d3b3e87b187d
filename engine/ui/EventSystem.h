// The UI event system: each frame, right after input (before any fixed step or Update), it hit-tests every
// touch against the raycast-target graphics from the topmost down (canvas sort order, then hierarchy order:
// children above their parents, later siblings above earlier ones), hands touches to buttons and the
// joystick, and remembers what each finger is over so that IsPointerOverGameObject can answer for the whole
// frame. It is a World subsystem, made by the first enabled Canvas or the first call of Current(); no scene
// object is needed. On the desktop the mouse is finger 0 (the device layer feeds it as a touch).
// Depends on engine/core and the canvases of Canvas.h.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vector.h"
#include "engine/ui/Canvas.h"

namespace engine {

class GameObject;
class Graphic;
class PointerTarget;

class EventSystem final : public Subsystem {
public:
    // The event system of the current World, made on first use.
    static EventSystem& Current();

    // Whether that finger's touch of this frame is over a raycast-target UI element (false when the finger
    // does not touch the screen this frame).
    bool IsPointerOverGameObject(int fingerId = 0) const;
    // The object of the topmost raycast-target graphic under that finger this frame, or nullptr.
    GameObject* PointerHit(int fingerId) const;
    // The topmost raycast-target graphic under a screen point as the interface stands now, or nullptr.
    Graphic* Raycast(Vector2 screen) const;

    void OnInput() override;

private:
    struct FingerHit {
        int fingerId;
        Ref<GameObject> hit;
    };
    struct Press {
        int fingerId;
        Ref<PointerTarget> target;
        Vector2 pressPosition;
    };

    static Graphic* TopmostIn(const std::vector<UIDrawItem>& items, Vector2 screen);
    static PointerTarget* HandlerOf(GameObject* hit);
    [[nodiscard]] Press* FindPress(int fingerId);

    std::vector<FingerHit> _hits;  // this frame's
    std::vector<Press> _presses;
    std::vector<int> _fingers;       // fingers on the screen this frame
    std::vector<int> _lastFingers;   // and in the previous one
    std::vector<UIDrawItem> _items;  // reused from frame to frame
};

}  // namespace engine
