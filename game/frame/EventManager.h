// The event bus: services announce that something changed; the bus queues the event and hands out at most one
// queued event per frame, from its per-frame step, to the handlers subscribed to its kind at that moment.
// Handlers never run inside Annouce. Main thread only.
#pragma once

#include <any>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "game/frame/EventType.h"
#include "game/frame/Singleton.h"

namespace Pelorin {

class EventManager : public Singleton<EventManager> {
public:
    // A callable taking the event's data. Two handlers are equal when they call the same method on the same
    // target object (or the same free function). A handler whose target is an engine object that has been
    // destroyed is skipped at delivery.
    class Handler {
    public:
        template <class C>
        static Handler Of(C& target, void (C::*method)(const std::any&));
        static Handler Of(void (*function)(const std::any&));
        void operator()(const std::any& data) const;
        friend bool operator==(const Handler& a, const Handler& b) {
            return a._target == b._target && a._method == b._method;
        }

    private:
        const void* _target = nullptr;
        std::array<unsigned char, 16> _method{};  // the member-function or function pointer's bytes
        engine::ObjectId _object;                 // set when the target is an engine object
        std::function<void(const std::any&)> _call;
    };

    struct Event {
        EventType type;
        std::any data;
    };

    EventManager();

    void Subscribe(EventType type, const Handler& action);
    void Unsubscribe(EventType type, const Handler& action);
    void Annouce(EventType type, std::any data = {});
    // Delivers at most one queued event.
    void Dispatch();

    void Update() override { Dispatch(); }

    std::size_t QueuedEvents() const { return events.size(); }

private:
    // One slot per kind, at the index of its value; an empty slot holds none.
    std::vector<std::optional<std::vector<Handler>>> actions;
    std::deque<Event> events;
};

template <class C>
EventManager::Handler EventManager::Handler::Of(C& target, void (C::*method)(const std::any&)) {
    static_assert(sizeof(method) <= sizeof(std::array<unsigned char, 16>));
    Handler h;
    h._target = &target;
    std::memcpy(h._method.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Object, C>) h._object = static_cast<engine::Object&>(target).Id();
    C* t = &target;
    h._call = [t, method](const std::any& data) { (t->*method)(data); };
    return h;
}

}  // namespace Pelorin
