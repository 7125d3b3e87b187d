// The workers of a local service backend: where its asynchronous tasks run, so that a request completes away
// from the call that made it, and the backend's destructor stops them all, so no task outlives the backend it
// belongs to. A task may start further tasks (a continuation that asks the same service for more); waits
// inside a task end early once the backend stops.
//
// On the desktop each task runs on a thread of its own. The web build has no threads: there a task runs on
// the main thread between two frames (at the end of the World's frame after the one that started it, or when
// WaitIdle or StopAndJoin ask for it), and SleepFor does not wait, since nothing else could run meanwhile.
// Depends on engine/core.
#pragma once

#include <functional>
#include <memory>

namespace engine::platform {

class Workers {
public:
    Workers();
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs `task` away from the caller. False, with nothing run, once the workers are stopping.
    bool Start(std::function<void()> task);
    // Waits up to `seconds` of real time; false when the workers were stopped meanwhile.
    bool SleepFor(double seconds);
    // Waits until every task started so far (and every task those started) has ended.
    void WaitIdle();
    // Refuses new tasks, wakes sleeping ones and waits for every task.
    void StopAndJoin();

    struct State;

private:
    std::unique_ptr<State> _state;
};

}  // namespace engine::platform
