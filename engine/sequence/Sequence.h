// Timed sequences: C++20 coroutines hosted by a component. A function returning Sequence is a routine whose
// steps are separated by waits (co_await NextFrame{}, WaitForSeconds{s}, WaitForSecondsRealtime{s},
// WaitUntil{condition}). Calling it makes the sequence without running anything; StartSequence runs its first
// step at once, up to the first wait, and the World runs each later step in the first frame whose sequence
// phase finds the wait over (never in the frame in which the wait began). A sequence ends with its host: once
// the host component or its object is destroyed, no further step runs.
// Depends on engine/core and engine/platform (the coroutine library's names).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/platform/Coroutine.h"

namespace engine {

struct NextFrame {};
// Seconds of game time (scaled by Time::TimeScale).
struct WaitForSeconds {
    float seconds;
};
// Seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
};
// Polled once per frame from the next frame on; the sequence goes on when it returns true. This is also the
// seam for other facilities' completions (a tween's end, an outside service's answer).
struct WaitUntil {
    std::function<bool()> condition;
};

class Sequence {
public:
    struct Wait {
        std::int64_t frame = 0;                                             // frame in which the wait began
        std::variant<std::monostate, double, std::function<bool()>> until;  // game/real due time or condition
        bool realtime = false;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            promise_type& promise;
            Wait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) { promise.wait = std::move(wait); }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitUntil w);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Sequence(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Identifies a started sequence, to stop it; stays harmless after the sequence has ended.
struct SequenceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// Starts `sequence` on `host`: its first step runs inside this call. Returns an id, or an empty id when the
// sequence finished within the call or `host` is not alive.
SequenceId StartSequence(Component& host, Sequence sequence);
void StopSequence(SequenceId id);
void StopAllSequences(Component& host);
// Number of sequences still running on `host`.
std::size_t RunningSequences(const Component& host);

// The World's subsystem that advances sequences in the frame's sequence phase.
class SequenceRunner final : public Subsystem {
public:
    ~SequenceRunner() override;
    SequenceId Start(Component& host, Sequence sequence);
    void Stop(SequenceId id);
    void StopAll(const Component& host);
    std::size_t Count(const Component& host) const;
    std::size_t Count() const { return _running.size(); }
    void OnSequences() override;
    void OnShutdown() override;

private:
    struct Running {
        std::uint64_t id;
        Ref<Component> host;
        ObjectId hostObject;
        Sequence::Handle handle;
    };
    // Runs one step; false when the sequence has ended (finished, failed or its host is gone).
    static bool Step(Running& r);
    static bool HostAlive(const Running& r);
    static bool WaitOver(const Sequence::Wait& w);

    void Kill(Running& r);

    std::vector<Running> _running;
    std::uint64_t _nextId = 1;
    std::uint64_t _stepping = 0;  // id of the sequence whose step is running now
    bool _killStepping = false;   // it stopped itself (or was stopped) during that step
};

}  // namespace engine
