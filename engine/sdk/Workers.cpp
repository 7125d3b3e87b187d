#include "engine/sdk/Workers.h"

#include <chrono>

namespace engine::sdk {

bool Workers::Start(std::function<void()> task) {
    std::lock_guard lock(_mutex);
    if (_stopping) return false;
    ++_running;
    _threads.emplace_back([this, task = std::move(task)] {
        task();
        std::lock_guard done(_mutex);
        --_running;
        _changed.notify_all();
    });
    return true;
}

bool Workers::SleepFor(double seconds) {
    std::unique_lock lock(_mutex);
    if (seconds > 0)
        _changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _stopping; });
    return !_stopping;
}

void Workers::WaitIdle() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _running == 0; });
}

void Workers::StopAndJoin() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _changed.notify_all();
    }
    // Joined outside the lock: a finishing task takes it to count itself out, and one that is still starting
    // tasks is refused, so the list stops growing.
    for (;;) {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(_mutex);
            threads.swap(_threads);
        }
        if (threads.empty()) break;
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
}

}  // namespace engine::sdk
