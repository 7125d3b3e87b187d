// The boot component: sets the frame rate, starts the app services' readiness check and the social SDK, and
// every frame asks the scene manager to have the gameplay scene open.
#pragma once

#include <atomic>

#include "game/frame/Singleton.h"

namespace Pelorin {

class GameManager : public Singleton<GameManager> {
public:
    // True once the app services reported their dependencies available; never goes back. Written by the
    // readiness check's continuation on a worker thread, read on the main thread.
    static bool FirebaseOk() { return s_firebaseOk.load(std::memory_order_acquire); }
    static void SetFirebaseOk(bool ok) { s_firebaseOk.store(ok, std::memory_order_release); }

    void Awake() override;
    void Update() override;

private:
    static inline std::atomic<bool> s_firebaseOk{false};
};

}  // namespace Pelorin
