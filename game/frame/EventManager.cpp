#include "game/frame/EventManager.h"

#include <algorithm>

namespace Pelorin {

EventManager::Handler EventManager::Handler::Of(void (*function)(const std::any&)) {
    Handler h;
    std::memcpy(h._method.data(), &function, sizeof(function));
    h._call = function;
    return h;
}

void EventManager::Handler::operator()(const std::any& data) const {
    if (_object.index != 0 && !engine::Object::IsAlive(_object)) return;
    _call(data);
}

// The slots are made with the bus rather than in its creation hook, so a subscription can never find none.
EventManager::EventManager() : actions(EventTypeCount) {}

void EventManager::Subscribe(EventType type, const Handler& action) {
    auto& slot = actions.at(static_cast<std::size_t>(type));
    if (!slot) {
        slot.emplace(1, action);
        return;
    }
    if (std::find(slot->begin(), slot->end(), action) != slot->end()) return;
    slot->push_back(action);
}

void EventManager::Unsubscribe(EventType type, const Handler& action) {
    auto& slot = actions.at(static_cast<std::size_t>(type));
    if (!slot) return;
    // The last equal handler goes, as a combined handler removes the last match.
    auto it = std::find(slot->rbegin(), slot->rend(), action);
    if (it == slot->rend()) return;
    slot->erase(std::next(it).base());
    if (slot->empty()) slot.reset();
}

void EventManager::Annouce(EventType type, std::any data) {
    events.push_back({type, std::move(data)});
}

void EventManager::Dispatch() {
    if (events.empty()) return;
    Event event = std::move(events.front());
    events.pop_front();
    const auto& slot = actions.at(static_cast<std::size_t>(event.type));
    if (!slot) return;
    // Handlers see the slot as it is now; a copy lets them subscribe or unsubscribe while it is delivered.
    const std::vector<Handler> handlers = *slot;
    for (const Handler& h : handlers)
        h(event.data);
}

}  // namespace Pelorin
