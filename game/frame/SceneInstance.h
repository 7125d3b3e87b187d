// SceneInstance<T>: the static Instance() of a scene component that others reach (the gameplay root, its HUD,
// the level, the camera controller, the sound manager). The component publishes itself when it is created;
// Instance() reads as absent once that component is gone, so nothing keeps a pointer that can dangle. The one
// published last wins. Unlike Singleton<T> it finds and creates nothing. Main thread only. Depends on
// engine/core (Ref).
//
//     class Level : public engine::Component, public SceneInstance<Level> {
//         void Awake() override { Publish(*this); }
//     };
#pragma once

#include "engine/core/Ref.h"

namespace Pelorin {

template <class T>
class SceneInstance {
public:
    // The one published last, or null once it is gone.
    static T* Instance() { return s_instance.Get(); }

protected:
    SceneInstance() = default;
    // From the component's creation hook.
    static void Publish(T& instance) { s_instance = &instance; }
    // Gives up the place at once (before the object is gone), unless a later one has taken it.
    static void Withdraw(const T& instance) {
        if (s_instance.Get() == &instance) s_instance.Reset();
    }

private:
    static inline engine::Ref<T> s_instance;
};

}  // namespace Pelorin
