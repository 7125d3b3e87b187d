// A list of listeners that an element calls when something happens to it (a button's click). Listeners are
// removed by the id AddListener gave; one added with an owner is dropped by itself once the owner is
// destroyed, so a listener that captures its component never runs after it. Listeners added while the
// signal is being raised wait for the next time; listeners removed meanwhile are not called. A listener that
// throws is logged and the others still run.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener fn) { return Add(ObjectId{}, std::move(fn)); }
    ListenerId AddListener(const Object& owner, Listener fn) { return Add(owner.Id(), std::move(fn)); }
    // False when no listener has this id (never added, or already removed).
    bool RemoveListener(ListenerId id) {
        for (Entry& e : _entries)
            if (e.id == id && !e.removed) {
                e.removed = true;
                Compact();
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (Entry& e : _entries)
            e.removed = true;
        Compact();
    }
    // Listeners that would run now.
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Entry& e : _entries)
            n += Live(e);
        return n;
    }

    void Invoke(Args... args) {
        ++_raising;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!Live(_entries[i])) continue;
            // A copy: the listener may add listeners, which can move the entries.
            Listener fn = _entries[i].fn;
            Guarded({"ui", "a listener", _entries[i].owner}, [&] { fn(args...); });
        }
        --_raising;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        ObjectId owner;  // zero: no owner
        Listener fn;
        bool removed = false;
    };
    static bool Live(const Entry& e) {
        return !e.removed && (e.owner == ObjectId{} || Object::IsAlive(e.owner));
    }
    ListenerId Add(ObjectId owner, Listener fn) {
        const ListenerId id = _nextId++;
        _entries.push_back({id, owner, std::move(fn)});
        return id;
    }
    void Compact() {
        if (_raising == 0) std::erase_if(_entries, [](const Entry& e) { return !Live(e); });
    }

    std::vector<Entry> _entries;
    ListenerId _nextId = 1;
    int _raising = 0;
};

}  // namespace engine
