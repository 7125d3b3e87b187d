#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

TweenRunner* TweenRunner::s_current = nullptr;
// Serials run on across runners, so that a handle kept from an earlier World never names a tween of a later
// one.
std::uint32_t TweenRunner::s_nextSerial = 1;

namespace {

// Frames of 1/60 s add up to a whole 0.5 s despite rounding; the same tolerance as the sequences' waits.
constexpr double kTolerance = 1e-6;

constexpr std::uint32_t kPrefetchAhead = 8;

inline void Prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Runs game code; an exception is logged and reported as false.
template <class Fn>
bool Guarded(const char* what, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error("[tween] ", what, " threw: ", e.what());
    } catch (...) {
        Log::Error("[tween] ", what, " threw");
    }
    return false;
}

}  // namespace

TweenRunner::TweenRunner() {
    assert(!s_current && "one TweenRunner at a time: it belongs to the World");
    s_current = this;
    Reset();
    if (World* world = World::CurrentOrNull()) {
        _lastGameTime = world->TimeData().time;
        _lastUnscaledTime = world->TimeData().unscaledTime;
    }
}

TweenRunner::~TweenRunner() {
    OnShutdown();
    if (s_current == this) s_current = nullptr;
}

TweenRunner& TweenRunner::Get() {
    return s_current ? *s_current : World::Current().GetSubsystem<TweenRunner>();
}

void TweenRunner::Reset() {
    _records.clear();
    _cold.clear();
    _slots.clear();
    _freeSlots.clear();
    _slots.emplace_back();
    _cold.emplace_back();
    _dead = 0;
}

void TweenRunner::OnShutdown() {
    // Callables may own things whose destruction calls back here: take everything out first.
    std::vector<Record> records;
    std::deque<Cold> cold;
    records.swap(_records);
    cold.swap(_cold);
    Reset();
}

// ---- making ----

Tween TweenRunner::Make(const TweenKind& kind, const Object* target, const Vector4& end, float duration) {
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        _cold.emplace_back();
    }
    const std::uint32_t serial = s_nextSerial++;
    if (s_nextSerial == 0) s_nextSerial = 1;
    _slots[slot] = {serial, static_cast<std::uint32_t>(_records.size())};
    Record& r = _records.emplace_back();
    r.kind = &kind;
    r.end = end;
    r.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    r.slot = slot;
    r.beginPhase = PhaseToBegin();
    if (target) {
        r.target = const_cast<Object*>(target);
        r.targetId = target->Id();
    }
    return Tween(slot, serial);
}

void TweenRunner::SetJump(Tween t, float height, int jumps) {
    if (Record* r = Find(t)) {
        r->height = height;
        r->jumps = static_cast<std::uint16_t>(std::clamp(jumps, 1, 0xFFFF));
    }
}

void TweenRunner::SetFloatAccess(Tween t, std::function<float()> get, std::function<void(float)> set) {
    if (Record* r = Find(t))
        _cold[r->slot].callables.access = TweenCallables::FloatAccess{std::move(get), std::move(set)};
}

void TweenRunner::SetColorAccess(Tween t, std::function<engine::Color()> get,
                                 std::function<void(const engine::Color&)> set) {
    if (Record* r = Find(t))
        _cold[r->slot].callables.access = TweenCallables::ColorAccess{std::move(get), std::move(set)};
}

// ---- settings and control ----

std::uint32_t TweenRunner::Index(Tween t) const {
    if (t._serial == 0 || t._slot >= _slots.size()) return kNone;
    const Slot& s = _slots[t._slot];
    return s.serial == t._serial ? s.index : kNone;
}

TweenRunner::Record* TweenRunner::Find(Tween t) {
    const std::uint32_t i = Index(t);
    return i == kNone ? nullptr : &_records[i];
}

void TweenRunner::SetEase(Tween t, Ease ease, float overshoot) {
    if (Record* r = Find(t)) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
}

void TweenRunner::SetDelay(Tween t, float seconds) {
    Record* r = Find(t);
    if (!r) return;
    const float delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    _cold[r->slot].delay = delay;
    if (!(r->flags & Record::Captured)) r->position = -static_cast<double>(delay);
}

void TweenRunner::SetLoops(Tween t, int loops, LoopType type) {
    if (Record* r = Find(t)) {
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
}

namespace {
template <class Flag>
void SetFlag(std::uint8_t& flags, Flag flag, bool on) {
    flags = static_cast<std::uint8_t>(on ? (flags | flag) : (flags & ~flag));
}
}  // namespace

void TweenRunner::SetRelative(Tween t, bool relative) {
    if (Record* r = Find(t); r && !(r->flags & Record::Captured))
        SetFlag(r->flags, Record::Relative, relative);
}

void TweenRunner::SetIgnoreTimeScale(Tween t, bool ignore) {
    if (Record* r = Find(t)) SetFlag(r->flags, Record::Unscaled, ignore);
}

void TweenRunner::SetSnapping(Tween t, bool snapping) {
    if (Record* r = Find(t)) SetFlag(r->flags, Record::Snapping, snapping);
}

void TweenRunner::SetOwner(Tween t, const Object& owner) {
    if (Record* r = Find(t)) r->ownerId = owner.Id();
}

void TweenRunner::SetOnComplete(Tween t, std::function<void()> callback) {
    if (Record* r = Find(t)) _cold[r->slot].callables.onComplete = std::move(callback);
}

void TweenRunner::Pause(Tween t) {
    if (Record* r = Find(t)) SetFlag(r->flags, Record::Paused, true);
}

void TweenRunner::Play(Tween t) {
    if (Record* r = Find(t)) SetFlag(r->flags, Record::Paused, false);
}

bool TweenRunner::IsPlaying(Tween t) const {
    const std::uint32_t i = Index(t);
    return i != kNone && !(_records[i].flags & Record::Paused);
}

void TweenRunner::Restart(Tween t, bool includeDelay) {
    const std::uint32_t i = Index(t);
    if (i == kNone) return;
    Record& r = _records[i];
    const Cold& cold = _cold[r.slot];
    r.position = includeDelay ? -static_cast<double>(cold.delay) : 0.0;
    r.cycle = 0;
    r.beginPhase = PhaseToBegin();
    SetFlag(r.flags, Record::Paused, false);
    if (!(r.flags & Record::Captured))
        return;  // it has not started yet: it captures its start when its delay is over
    r.start = cold.originStart;
    r.end = cold.originEnd;
    if (!TargetsAlive(r)) {
        MarkDead(i);
        return;
    }
    Apply(i, 0.0f);
}

void TweenRunner::Kill(Tween t) {
    const std::uint32_t i = Index(t);
    if (i != kNone) MarkDead(i);
}

void TweenRunner::Complete(Tween t) {
    const std::uint32_t i = Index(t);
    if (i == kNone) return;
    if (!TargetsAlive(_records[i])) {
        MarkDead(i);
        return;
    }
    if (!(_records[i].flags & Record::Captured) && !Capture(i)) return;
    Record& r = _records[i];
    if (r.flags & Record::Dead) return;
    r.position = std::max(r.position, 0.0);
    if (r.loops > 0) {
        const int remaining = r.loops - 1 - r.cycle;
        if (remaining > 0 && r.loopType == LoopType::Incremental) Shift(r, remaining);
        r.cycle = r.loops - 1;
    }
    Finish(i);
}

int TweenRunner::KillAll(ObjectId target, bool complete) {
    // Tweens that completion callbacks make on the way are left alone.
    const std::size_t count = _records.size();
    int n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Record& r = _records[i];
        if ((r.flags & Record::Dead) || !(r.targetId == target || r.ownerId == target)) continue;
        ++n;
        if (complete)
            Complete(Tween(r.slot, _slots[r.slot].serial));
        else
            MarkDead(static_cast<std::uint32_t>(i));
    }
    return n;
}

// ---- the tween phase ----

bool TweenRunner::TargetsAlive(const Record& r) const {
    return (r.targetId.index == 0 || Object::IsAlive(r.targetId)) &&
           (r.ownerId.index == 0 || Object::IsAlive(r.ownerId));
}

void TweenRunner::OnTweens() {
    const TimeState& time = World::Current().TimeData();
    const double gameDelta = std::max(0.0, time.time - _lastGameTime);
    const double unscaledDelta = std::max(0.0, time.unscaledTime - _lastUnscaledTime);
    _lastGameTime = time.time;
    _lastUnscaledTime = time.unscaledTime;
    ++_phase;
    _inPhase = true;
    // Tweens made by callables during the loop are appended, so the loop reaches them after the older ones.
    for (std::uint32_t i = 0; i < _records.size(); ++i) {
        // The targets are scattered over the heap; asking for one a few records ahead hides most of the wait.
        if (i + kPrefetchAhead < _records.size()) Prefetch(_records[i + kPrefetchAhead].target);
        Record& r = _records[i];
        if (r.flags & (Record::Dead | Record::Paused)) continue;
        if (!TargetsAlive(r)) {
            MarkDead(i);
            continue;
        }
        const double dt = r.beginPhase == _phase         ? 0.0
                          : (r.flags & Record::Unscaled) ? unscaledDelta
                                                         : gameDelta;
        Advance(i, dt);
    }
    _inPhase = false;
    if (_dead > 0) Compact();
}

void TweenRunner::Advance(std::uint32_t i, double dt) {
    Record* r = &_records[i];
    r->position += dt;
    if (r->position < 0.0) {
        // The delay runs as time below 0; what is left of the frame after it goes into the first cycle.
        if (r->position < -kTolerance) return;
        r->position = 0.0;
    }
    if (!(r->flags & Record::Captured)) {
        if (!Capture(i)) return;
        r = &_records[i];
        if (r->flags & Record::Dead) return;
    }
    if (r->duration <= 0.0f) {
        if (r->loops > 0) {
            r->cycle = r->loops - 1;
            Finish(i);
        } else {
            Apply(i, 1.0f);  // a zero-length cycle without end rests at its end
        }
        return;
    }
    if (r->position + kTolerance >= r->duration) {
        const auto whole = static_cast<std::int64_t>((r->position + kTolerance) / r->duration);
        if (r->loops > 0 && r->cycle + whole >= r->loops) {
            const int remaining = r->loops - 1 - r->cycle;
            if (remaining > 0 && r->loopType == LoopType::Incremental) Shift(*r, remaining);
            r->cycle = r->loops - 1;
            Finish(i);
            return;
        }
        r->position = std::max(0.0, r->position - static_cast<double>(whole) * r->duration);
        if (r->loopType == LoopType::Incremental)
            Shift(*r, static_cast<int>(std::min<std::int64_t>(whole, 1 << 20)));
        // Only the parity matters for an endless yoyo, so the count may wrap.
        r->cycle = static_cast<std::int32_t>((static_cast<std::int64_t>(r->cycle) + whole) & 0x3FFFFFFF);
    }
    float t = static_cast<float>(r->position / r->duration);
    if (r->loopType == LoopType::Yoyo && (r->cycle & 1)) t = 1.0f - t;
    Apply(i, EaseValue(r->ease, t, r->overshoot));
}

bool TweenRunner::Capture(std::uint32_t i) {
    Vector4 start{0.0f};
    if (!_records[i].kind->read(*this, _records[i], start)) {
        MarkDead(i);
        return false;
    }
    // A getter may have made tweens (records move) or ended this one.
    Record& r = _records[i];
    if (r.flags & Record::Dead) return false;
    const bool relative = (r.flags & Record::Relative) != 0;
    r.start = start;
    if (r.kind->resolveEnd)
        r.end = r.kind->resolveEnd(start, r.end, relative);
    else if (relative)
        r.end += start;
    r.flags |= Record::Captured;
    _cold[r.slot].originStart = r.start;
    _cold[r.slot].originEnd = r.end;
    return true;
}

bool TweenRunner::Apply(std::uint32_t i, float e) {
    if (_records[i].kind->write(*this, _records[i], e)) return true;
    MarkDead(i);
    return false;
}

void TweenRunner::Finish(std::uint32_t i) {
    const Record& r = _records[i];
    const std::uint32_t slot = r.slot;
    const bool backward = r.loopType == LoopType::Yoyo && (r.cycle & 1);
    if (!Apply(i, backward ? 0.0f : 1.0f)) return;
    if (_records[i].flags & Record::Dead) return;  // a setter ended it
    MarkDead(i);
    std::function<void()> callback = std::move(_cold[slot].callables.onComplete);
    if (callback) Guarded("a completion callback", callback);
}

void TweenRunner::MarkDead(std::uint32_t i) {
    Record& r = _records[i];
    if (r.flags & Record::Dead) return;
    r.flags |= Record::Dead;
    _slots[r.slot].serial = 0;
    ++_dead;
}

void TweenRunner::Shift(Record& r, int cycles) {
    if (r.kind->shift) {
        r.kind->shift(r, cycles);
        return;
    }
    const Vector4 change = (r.end - r.start) * static_cast<float>(cycles);
    r.start += change;
    r.end += change;
}

void TweenRunner::Compact() {
    // Keeps the order in which the tweens were made: it decides which of two tweens on one target writes
    // last.
    std::uint32_t w = 0;
    const auto n = static_cast<std::uint32_t>(_records.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        Record& r = _records[i];
        if (r.flags & Record::Dead) {
            _cold[r.slot] = Cold{};
            _slots[r.slot] = Slot{};
            _freeSlots.push_back(r.slot);
            continue;
        }
        if (w != i) _records[w] = r;
        _slots[_records[w].slot].index = w;
        ++w;
    }
    _records.resize(w);
    _dead = 0;
}

}  // namespace engine
