/*
 * Starts coroutines for components and resumes each one once its wait is over. A co_await goes
 * through an await_transform overload, which packs the current frame and a due time or condition
 * into a Wait; the coroutine leaves it in its promise as it suspends, and WaitOver reads it there.
 * The runner owns a handle from Start until it destroys it. Entries that end during OnSequences
 * are only emptied, then erased after the loop, so indices stay valid while steps start or stop
 * other sequences.
 */
#include "engine/sequence/Sequence.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

using Awaiter = Sequence::promise_type::Awaiter;

namespace {
// Tolerance for due times, so that thirty 1/60 s frames make a whole 0.5 s wait despite rounding.
constexpr double kDueTolerance = 1e-6;
}  // namespace

Awaiter Sequence::promise_type::await_transform(NextFrame) {
    return {*this, Wait{Time::FrameCount(), {}, false}};
}

Awaiter Sequence::promise_type::await_transform(WaitForSeconds w) {
    // The due time is fixed when the wait begins: 0.5 s asked for at game time 10 is due at 10.5.
    return {*this, Wait{Time::FrameCount(), Time::GameTime() + w.seconds, false}};
}

Awaiter Sequence::promise_type::await_transform(WaitForSecondsRealtime w) {
    return {*this, Wait{Time::FrameCount(), Time::RealTimeSinceStart() + w.seconds, true}};
}

Awaiter Sequence::promise_type::await_transform(WaitUntil w) {
    return {*this, Wait{Time::FrameCount(), std::move(w.condition), false}};
}

SequenceRunner::~SequenceRunner() {
    OnShutdown();
}

void SequenceRunner::OnShutdown() {
    for (Running& r : _running)
        if (r.handle) r.handle.destroy();
    _running.clear();
}

bool SequenceRunner::HostAlive(const Running& r) {
    return r.host && Object::IsAlive(r.hostObject);
}

bool SequenceRunner::WaitOver(const Sequence::Wait& w) {
    // Even a zero-second wait or a condition that is already true costs one frame.
    if (Time::FrameCount() <= w.frame) return false;
    if (const double* due = std::get_if<double>(&w.until)) {
        const double now = w.realtime ? Time::RealTimeSinceStart() : Time::GameTime();
        return now + kDueTolerance >= *due;
    }
    // An empty condition counts as met, since calling an empty std::function would throw;
    // NextFrame holds neither alternative and falls through to true.
    if (const auto* cond = std::get_if<std::function<bool()>>(&w.until)) return !*cond || (*cond)();
    return true;
}

bool SequenceRunner::Step(Running& r) {
    r.handle.resume();
    auto& promise = r.handle.promise();
    // An exception in the coroutine body does not leave resume(): the promise keeps it, and it is
    // rethrown inside Guarded. The sequence then counts as ended.
    if (promise.error) {
        const std::exception_ptr error = promise.error;
        Guarded({"sequence", "a sequence", r.host.Id()}, [&] { std::rethrow_exception(error); });
        return false;
    }
    return !r.handle.done();
}

SequenceId SequenceRunner::Start(Component& host, Sequence sequence) {
    // The handle no longer belongs to the Sequence, so the failing path below must destroy it.
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    Running r{_nextId++, Ref<Component>(&host), host.gameObject().Id(), h};
    // Liveness is tested first, so a dead host gets no step at all.
    if (!Object::IsAlive(host.Id()) || !Step(r)) {
        h.destroy();
        return {};
    }
    _running.push_back(r);
    return {r.id};
}

void SequenceRunner::OnSequences() {
    // Sequences started during this phase are appended; their waits began this frame, so they wait.
    for (std::size_t i = 0; i < _running.size(); ++i) {
        Running& r = _running[i];
        if (!r.handle) continue;
        if (!HostAlive(r)) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        if (!WaitOver(r.handle.promise().wait)) continue;
        Running copy = r;  // Step may start sequences and grow the vector
        _stepping = copy.id;
        _killStepping = false;
        const bool goesOn = Step(copy) && !_killStepping;
        _stepping = 0;
        if (!goesOn) {
            copy.handle.destroy();
            // Indexed again because the step may have reallocated the vector and left r dangling.
            _running[i].handle = {};
        }
    }
    std::erase_if(_running, [](const Running& r) { return !r.handle; });
}

void SequenceRunner::Kill(Running& r) {
    if (r.id == _stepping) {
        _killStepping =
            true;  // a coroutine cannot be destroyed while it runs; the runner ends it after the step
        return;
    }
    r.handle.destroy();
    r.handle = {};
}

void SequenceRunner::Stop(SequenceId id) {
    for (Running& r : _running)
        if (r.id == id.value && r.handle) Kill(r);
}

void SequenceRunner::StopAll(const Component& host) {
    for (Running& r : _running)
        if (r.handle && r.host.Id() == host.Id()) Kill(r);
}

std::size_t SequenceRunner::Count(const Component& host) const {
    std::size_t n = 0;
    for (const Running& r : _running)
        if (r.handle && r.host.Id() == host.Id() && HostAlive(r)) ++n;
    return n;
}

SequenceId StartSequence(Component& host, Sequence sequence) {
    return World::Current().GetSubsystem<SequenceRunner>().Start(host, std::move(sequence));
}

void StopSequence(SequenceId id) {
    World::Current().GetSubsystem<SequenceRunner>().Stop(id);
}

void StopAllSequences(Component& host) {
    World::Current().GetSubsystem<SequenceRunner>().StopAll(host);
}

std::size_t RunningSequences(const Component& host) {
    return World::Current().GetSubsystem<SequenceRunner>().Count(host);
}

}  // namespace engine
