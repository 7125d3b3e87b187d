// The workers of a local service backend: where its asynchronous tasks run, so that a request completes away
// from the call that made it, and the backend's destructor stops them all, so no task outlives the backend it
// belongs to. A task may start further tasks (a continuation that asks the same service for more); waits
// inside a task end early once the backend stops.
//
// On the desktop each task runs on a thread of its own. The web build has no threads: there a task runs on
// the main thread between two frames (at the end of the World's frame after the one that started it, or when
// WaitIdle or StopAndJoin ask for it), and SleepFor does not wait, since nothing else could run meanwhile.
// A run whose clock is stepped (headless) turns on the lockstep: on the desktop a task that the main thread
// starts then waits for the end of the World's frame, runs there on its thread, and the frame ends once it
// and every task it started have ended; SleepFor does not wait. Such a run sees its services complete in the
// same frames every time, and writes the same trace.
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

    // The lockstep for every backend, from the next task on; set on the main thread, before the services
    // start. The web build is always in step and ignores it.
    static void SetLockstep(bool on);

    struct State;

private:
    std::unique_ptr<State> _state;
};

}  // namespace engine::platform
