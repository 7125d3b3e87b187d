// Each task on a thread of its own. In the lockstep, a task that the main thread starts waits for the end of
// the World's frame; there it starts, and the frame ends once it and every task it started have ended.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/platform/Workers.h"

namespace engine::platform {

struct Workers::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread> threads;
    std::vector<std::function<void()>>
        queued;       // lockstep: started by the main thread, due at the frame's end
    int running = 0;  // started and not yet ended (queued, or running now)
    bool stopping = false;
};

namespace {

std::atomic<bool> s_lockstep{false};
std::thread::id s_mainThread;

// Every backend's workers, for the lockstep's end of a frame. Never destroyed: a backend held by a static
// may go at exit after these would have, and its workers take themselves off the list as they go.
std::mutex& AllMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::vector<Workers::State*>& All() {
    static auto* all = new std::vector<Workers::State*>;
    return *all;
}

// Called with the state's lock held.
void Launch(Workers::State& s, std::function<void()> task) {
    s.threads.emplace_back([&s, task = std::move(task)] {
        task();
        std::lock_guard done(s.mutex);
        --s.running;
        s.changed.notify_all();
    });
}

void LaunchQueued(Workers::State& s) {
    std::lock_guard lock(s.mutex);
    for (auto& task : s.queued)
        Launch(s, std::move(task));
    s.queued.clear();
}

void WaitUntilIdle(Workers::State& s) {
    LaunchQueued(s);
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.running == 0; });
}

// Whatever a frame started runs between that frame and the next, whatever the threads' timing, so the game
// sees every completion in the same frame on every run.
class LockstepBarrier final : public Subsystem {
public:
    void OnEndOfFrame() override {
        std::vector<Workers::State*> all;
        {
            std::lock_guard lock(AllMutex());
            all = All();
        }
        // Backends go on the main thread only, which is here: none of these goes meanwhile.
        for (Workers::State* s : all)
            LaunchQueued(*s);
        for (Workers::State* s : all)
            WaitUntilIdle(*s);
    }
};

bool OnMainThreadInLockstep() {
    return s_lockstep && std::this_thread::get_id() == s_mainThread;
}

}  // namespace

void Workers::SetLockstep(bool on) {
    s_mainThread = std::this_thread::get_id();
    s_lockstep = on;
}

Workers::Workers() : _state(std::make_unique<State>()) {
    std::lock_guard lock(AllMutex());
    All().push_back(_state.get());
}

Workers::~Workers() {
    StopAndJoin();
    std::lock_guard lock(AllMutex());
    std::erase(All(), _state.get());
}

bool Workers::Start(std::function<void()> task) {
    const bool due = OnMainThreadInLockstep();
    if (due)
        if (World* world = World::CurrentOrNull()) world->GetSubsystem<LockstepBarrier>();
    State& s = *_state;
    std::lock_guard lock(s.mutex);
    if (s.stopping) return false;
    ++s.running;
    // Tasks that tasks start run at once: their frame is ending, and waits for them.
    if (due)
        s.queued.push_back(std::move(task));
    else
        Launch(s, std::move(task));
    return true;
}

bool Workers::SleepFor(double seconds) {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    if (seconds > 0 && !s_lockstep)
        s.changed.wait_for(lock, std::chrono::duration<double>(seconds), [&s] { return s.stopping; });
    return !s.stopping;
}

void Workers::WaitIdle() {
    WaitUntilIdle(*_state);
}

void Workers::StopAndJoin() {
    State& s = *_state;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.changed.notify_all();
    }
    // What is still queued runs now, finding the workers stopping, as a woken thread would.
    LaunchQueued(s);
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
