// The worker threads of a local service backend: each asynchronous task runs on a thread of its own, and
// the backend's destructor stops and joins them all, so no task outlives the backend it belongs to. A task
// may start further tasks (a continuation that asks the same service for more); waits inside a task end
// early once the backend stops. Depends on the standard library only.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdk {

class Workers {
public:
    Workers() = default;
    ~Workers() { StopAndJoin(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs `task` on a new thread. False, with nothing run, once the workers are stopping.
    bool Start(std::function<void()> task);
    // Waits up to `seconds` of real time; false when the workers were stopped meanwhile.
    bool SleepFor(double seconds);
    // Waits until every task started so far (and every task those started) has ended.
    void WaitIdle();
    // Refuses new tasks, wakes sleeping ones and joins every thread.
    void StopAndJoin();

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::thread> _threads;
    int _running = 0;
    bool _stopping = false;
};

}  // namespace engine::sdk
