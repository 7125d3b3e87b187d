// Singleton<T>: base of every long-lived service. T::Instance() finds the one component of type T in the
// loaded scenes, or creates it on an object of its own that survives scene changes. Once the application
// quits or any component of type T is destroyed, T is shut down for the rest of the run: Instance() warns and
// returns nullptr. Each T has its own static state. Depends on engine/core.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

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
    // Callable from any thread once the service exists: the lookup reads two atomics and nothing of the
    // World. Finding or creating a missing one is the main thread's: a worker thread that asks before the
    // service exists gets null, with an error in the log.
    static T* Instance();

    // Derived services that override these must call the base version.
    void OnApplicationQuit() override { ShutDown(); }
    void OnDestroy() override { ShutDown(); }

protected:
    Singleton() = default;
    // However the component goes (a service whose OnDestroy forgot the base, the World's teardown), the
    // instance handed out stops being handed out before its memory goes.
    ~Singleton() override {
        Singleton* self = this;
        m_Instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    }

private:
    static void ShutDown() {
        TrackForReset();
        m_ShuttingDown.store(true, std::memory_order_release);
    }
    static void TrackForReset() {
        static const bool registered = (detail::RegisterSingletonReset(&Singleton<T>::Reset), true);
        (void)registered;
    }
    static void Reset() {
        m_ShuttingDown.store(false, std::memory_order_release);
        m_Instance.store(nullptr, std::memory_order_release);
    }

    static inline std::atomic<bool> m_ShuttingDown{false};
    // Serialises lookup and creation. Recursive: a service's creation hook may ask for its own Instance()
    // while it is being created.
    static inline std::recursive_mutex m_Lock;
    // The instance handed out: stored with release order once found or made, so later calls read it without
    // the lock (double-checked locking), and cleared when that component is destroyed. Kept as the base so
    // the destructor can compare it with itself.
    static inline std::atomic<Singleton*> m_Instance{nullptr};
};

template <class T>
T* Singleton<T>::Instance() {
    if (m_ShuttingDown.load(std::memory_order_acquire)) {
        engine::Log::Warning("[Singleton] Instance '", engine::DemangledName(typeid(T)),
                             "' already destroyed. Returning null.");
        return nullptr;
    }
    if (Singleton* instance = m_Instance.load(std::memory_order_acquire)) return static_cast<T*>(instance);
    if (!engine::World::OnMainThread()) {
        engine::Log::Error("[Singleton] Instance '", engine::DemangledName(typeid(T)),
                           "' asked for on a worker thread before the main thread made it. Returning null.");
        return nullptr;
    }
    std::lock_guard lock(m_Lock);
    Singleton* instance = m_Instance.load(std::memory_order_acquire);
    if (!instance) {
        TrackForReset();
        instance = engine::FindObjectOfType<T>();
    }
    if (!instance) {
        engine::GameObject& go = engine::GameObject::Create();
        T& created = go.AddComponent<T>();  // its creation hook runs here, and may have asked for Instance()
        Singleton* during = m_Instance.load(std::memory_order_acquire);
        instance = during ? during : &created;
        go.SetName(engine::DemangledName(typeid(T)) + " (Singleton)");
        engine::DontDestroyOnLoad(go);
    }
    m_Instance.store(instance, std::memory_order_release);
    return static_cast<T*>(instance);
}

}  // namespace Pelorin
