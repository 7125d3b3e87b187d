#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

namespace {

// A target's handler runs game code; one that throws must not stop the routing of the other touches.
template <class Fn>
void Deliver(PointerTarget& target, const char* what, Fn&& fn) {
    Guarded({"ui", what, target.Id()}, std::forward<Fn>(fn));
}

bool Live(const Ref<PointerTarget>& t) {
    return t && t->IsActiveAndEnabled();
}

}  // namespace

EventSystem& EventSystem::Current() {
    return World::Current().GetSubsystem<EventSystem>();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    return PointerHit(fingerId) != nullptr;
}

GameObject* EventSystem::PointerHit(int fingerId) const {
    for (const FingerHit& h : _hits)
        if (h.fingerId == fingerId) return h.hit.Get();
    return nullptr;
}

Graphic* EventSystem::Raycast(Vector2 screen) const {
    std::vector<UIDrawItem> items;
    Canvas::CollectDrawItems(items);
    return TopmostIn(items, screen);
}

Graphic* EventSystem::TopmostIn(const std::vector<UIDrawItem>& items, Vector2 screen) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->placement.Contains(screen)) return it->graphic;
    return nullptr;
}

PointerTarget* EventSystem::HandlerOf(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (auto* p = dynamic_cast<PointerTarget*>(c.get()); p && p->IsActiveAndEnabled()) return p;
    return nullptr;
}

EventSystem::Press* EventSystem::FindPress(int fingerId) {
    for (Press& p : _presses)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

void EventSystem::OnInput() {
    _hits.clear();
    const std::vector<Touch>& touches = Input::Touches();
    _lastFingers.swap(_fingers);
    _fingers.clear();
    for (const Touch& t : touches)
        _fingers.push_back(t.fingerId);
    // A target switched off (or destroyed) while it held a touch loses it: it never hears of it again.
    std::erase_if(_presses, [&](const Press& p) {
        return !Live(p.target) || std::none_of(touches.begin(), touches.end(),
                                               [&](const Touch& t) { return t.fingerId == p.fingerId; });
    });
    if (touches.empty()) return;

    // One picture of the interface for the whole frame: what a handler changes counts from the next frame on.
    // The pointers stay valid, since destruction waits for the end of the frame.
    _items.clear();
    Canvas::CollectDrawItems(_items);
    for (const Touch& touch : touches) {
        Graphic* top = TopmostIn(_items, touch.position);
        GameObject* hit = top ? &top->gameObject() : nullptr;
        _hits.push_back({touch.fingerId, hit});

        PointerEvent ev{touch.fingerId, touch.position, touch.deltaPosition, touch.position, hit};
        const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A touch that began and ended between two frames is first seen as ended: it began too.
        const bool isNew =
            touch.phase == TouchPhase::Began ||
            std::find(_lastFingers.begin(), _lastFingers.end(), touch.fingerId) == _lastFingers.end();
        if (isNew) {
            std::erase_if(_presses, [&](const Press& p) { return p.fingerId == touch.fingerId; });
            if (PointerTarget* target = HandlerOf(hit)) {
                _presses.push_back({touch.fingerId, target, touch.position});
                Deliver(*target, "OnPointerDown", [&] { target->OnPointerDown(ev); });
            }
        }
        Press* press = FindPress(touch.fingerId);
        if (!press) continue;
        ev.pressPosition = press->pressPosition;
        const Ref<PointerTarget> target = press->target;
        if (!ends) {
            if (touch.phase == TouchPhase::Moved && Live(target))
                Deliver(*target, "OnDrag", [&] { target->OnDrag(ev); });
            continue;
        }
        std::erase_if(_presses, [&](const Press& p) { return p.fingerId == touch.fingerId; });
        if (!Live(target)) continue;
        Deliver(*target, "OnPointerUp", [&] { target->OnPointerUp(ev); });
        // A click needs the touch to end over the element it began on.
        if (touch.phase == TouchPhase::Ended && Live(target) && HandlerOf(hit) == target.Get())
            Deliver(*target, "OnPointerClick", [&] { target->OnPointerClick(ev); });
    }
}

}  // namespace engine
