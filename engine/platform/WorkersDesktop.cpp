// Each task on a thread of its own.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/Workers.h"

namespace engine::platform {

struct Workers::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread> threads;
    int running = 0;
    bool stopping = false;
};

Workers::Workers() : _state(std::make_unique<State>()) {}

Workers::~Workers() { StopAndJoin(); }

bool Workers::Start(std::function<void()> task) {
    State& s = *_state;
    std::lock_guard lock(s.mutex);
    if (s.stopping) return false;
    ++s.running;
    s.threads.emplace_back([&s, task = std::move(task)] {
        task();
        std::lock_guard done(s.mutex);
        --s.running;
        s.changed.notify_all();
    });
    return true;
}

bool Workers::SleepFor(double seconds) {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    if (seconds > 0)
        s.changed.wait_for(lock, std::chrono::duration<double>(seconds), [&s] { return s.stopping; });
    return !s.stopping;
}

void Workers::WaitIdle() {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.running == 0; });
}

void Workers::StopAndJoin() {
    State& s = *_state;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.changed.notify_all();
    }
    // Joined outside the lock: a finishing task takes it to count itself out, and one that is still starting
    // tasks is refused, so the list stops growing.
    for (;;) {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(s.mutex);
            threads.swap(s.threads);
        }
        if (threads.empty()) break;
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
}

}  // namespace engine::platform
