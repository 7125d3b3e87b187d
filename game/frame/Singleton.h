// Singleton<T>: base of every long-lived service. T::Instance() finds the one component of type T in the
// loaded scenes, or creates it on an object of its own that survives scene changes. Once the application
// quits or any component of type T is destroyed, T is shut down for the rest of the run: Instance() warns and
// returns nullptr. Each T has its own static state.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Pelorin {

namespace detail {

// Resets the static state of every Singleton<T> used so far; for tests that run several worlds in one
// process.
void ResetSingletonsForTests();
void RegisterSingletonReset(void (*reset)());
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance();

    // Derived services that override these must call the base version.
    void OnApplicationQuit() override { ShutDown(); }
    void OnDestroy() override { ShutDown(); }

protected:
    Singleton() = default;

private:
    static void ShutDown() {
        TrackForReset();
        m_ShuttingDown = true;
    }
    static void TrackForReset() {
        static const bool registered = (detail::RegisterSingletonReset(&Singleton<T>::Reset), true);
        (void)registered;
    }
    static void Reset() {
        m_ShuttingDown = false;
        m_Instance = nullptr;
        s_published.store(nullptr, std::memory_order_release);
    }

    static inline bool m_ShuttingDown = false;
    // Serialises lookup and creation. Recursive: a service's creation hook may ask for its own Instance()
    // while it is being created.
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
    // m_Instance once it is stored, published with release order: later calls read it without the lock
    // (double-checked locking), which keeps Instance() at a flag test and a pointer read.
    static inline std::atomic<T*> s_published{nullptr};
};

template <class T>
T* Singleton<T>::Instance() {
    if (m_ShuttingDown) {
        engine::Log::Warning("[Singleton] Instance '", engine::DemangledName(typeid(T)),
                             "' already destroyed. Returning null.");
        return nullptr;
    }
    if (T* published = s_published.load(std::memory_order_acquire); published && m_Instance) return published;
    std::lock_guard lock(m_Lock);
    if (!m_Instance) {
        TrackForReset();
        m_Instance = engine::FindObjectOfType<T>();
    }
    if (!m_Instance) {
        engine::GameObject& go = engine::GameObject::Create();
        T& created = go.AddComponent<T>();  // its creation hook runs here
        if (!m_Instance) m_Instance = &created;
        go.SetName(engine::DemangledName(typeid(T)) + " (Singleton)");
        engine::DontDestroyOnLoad(go);
    }
    s_published.store(m_Instance.Get(), std::memory_order_release);
    return m_Instance.Get();
}

}  // namespace Pelorin
