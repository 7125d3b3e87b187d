// Ref<T>: weak, generation-checked reference to an object or component. It reads as absent (null) once its
// target has been destroyed, so holding one can never dangle. This is how everything that is not the owner
// refers to objects and components.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}), _ptr(target) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.Get())) {}

    // The target, or nullptr when there is none or it has been destroyed.
    [[nodiscard]] T* Get() const { return Object::IsAlive(_id) ? _ptr : nullptr; }
    explicit operator bool() const { return Object::IsAlive(_id); }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref<T> used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    ObjectId Id() const { return _id; }
    void Reset() { *this = Ref(); }

    // Two refs are equal when they name the same target (two absent refs are equal).
    friend bool operator==(const Ref& a, const Ref& b) {
        const bool aa = static_cast<bool>(a), ba = static_cast<bool>(b);
        return aa == ba && (!aa || a._id == b._id);
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId _id;
    T* _ptr = nullptr;
};

}  // namespace engine
