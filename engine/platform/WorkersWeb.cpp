// Tasks on the main thread, in the order they were started: at the end of a World's frame (a subsystem that
// the first task of each World brings), or at once when a backend waits for its tasks or stops.
#include <deque>
#include <utility>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/platform/Workers.h"

namespace engine::platform {

struct Workers::State {
    int running = 0;  // started and not yet ended (queued, or running now)
    bool stopping = false;
};

namespace {

struct Pending {
    Workers::State* owner;
    std::function<void()> task;
};

// Every backend's tasks in one queue, so that they run in the order they were started, as threads started
// one after the other would mostly do.
std::deque<Pending>& Queue() {
    static std::deque<Pending> queue;
    return queue;
}

// Runs the first task queued for `owner` (any owner's when null); false when there is none.
bool RunOne(Workers::State* owner) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (owner && it->owner != owner) continue;
        Pending p = std::move(*it);
        q.erase(it);
        p.task();
        --p.owner->running;
        return true;
    }
    return false;
}

// Between frames: what was queued before this point runs now; what those tasks start waits for the next.
class WorkersSubsystem final : public Subsystem {
public:
    void OnEndOfFrame() override {
        for (std::size_t n = Queue().size(); n > 0 && RunOne(nullptr); --n) {
        }
    }
};

}  // namespace

Workers::Workers() : _state(std::make_unique<State>()) {}

Workers::~Workers() { StopAndJoin(); }

bool Workers::Start(std::function<void()> task) {
    if (_state->stopping) return false;
    ++_state->running;
    Queue().push_back({_state.get(), std::move(task)});
    if (World* world = World::CurrentOrNull()) world->GetSubsystem<WorkersSubsystem>();
    return true;
}

bool Workers::SleepFor(double) { return !_state->stopping; }

void Workers::WaitIdle() {
    while (RunOne(_state.get())) {
    }
}

void Workers::StopAndJoin() {
    _state->stopping = true;
    // What is still queued runs now, finding the workers stopping, as a woken thread would.
    WaitIdle();
}

}  // namespace engine::platform
