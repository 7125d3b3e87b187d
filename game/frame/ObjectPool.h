// A stack of reusable scene objects cloned from one template: Spawn hands out the object handed back last,
// or a new clone when none waits. T is engine::GameObject or a component type. Depends on engine/core.
// Main thread only.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace Pelorin {

template <class T>
class ObjectPool {
    static_assert(std::is_same_v<T, engine::GameObject> || std::is_base_of_v<engine::Component, T>,
                  "a pool holds scene objects or components");

public:
    // `capacity` only sizes the stack at first; it is no limit.
    ObjectPool(engine::Ref<T> prefab, std::size_t capacity) : _prefab(prefab) { _inactive.reserve(capacity); }

    // The object handed back last, or a new clone of the template (engine::Instantiate) when none waits.
    // The object is neither activated, placed nor parented: the caller does that. Objects destroyed while
    // they waited are dropped, never handed out. nullptr, with an error, when a clone is needed and the
    // template is gone.
    T* Spawn() {
        while (!_inactive.empty()) {
            const engine::Ref<T> top = _inactive.back();
            _inactive.pop_back();
            if (T* obj = top.Get()) return obj;
        }
        const T* prefab = _prefab.Get();
        if (!prefab) {
            engine::Log::Error("[pool] ObjectPool<", engine::TypeDisplayName(typeid(T)),
                               "> has no template to clone: it was destroyed or never set; keep the template "
                               "alive for as long as the pool is used");
            return nullptr;
        }
        return &engine::Instantiate(*prefab);
    }

    // Hands an object back for reuse; a null or destroyed one is ignored. The object is not deactivated,
    // and handing the same object back twice puts it on the stack twice.
    void Despawn(engine::Ref<T> obj) {
        if (obj) _inactive.push_back(obj);
    }

    // Objects waiting on the stack, including any destroyed since they were handed back.
    std::size_t InactiveCount() const { return _inactive.size(); }

private:
    engine::Ref<T> _prefab;
    std::vector<engine::Ref<T>> _inactive;
};

}  // namespace Pelorin
