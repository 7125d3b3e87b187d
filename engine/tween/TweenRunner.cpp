#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace engine {

TweenRunner* TweenRunner::s_current = nullptr;
// Serials run on across runners, so that a handle kept from an earlier World never names a tween of a later
// one.
std::uint32_t TweenRunner::s_nextSerial = 1;

namespace {

// Frames of 1/60 s add up to a whole 0.5 s despite rounding; the same tolerance as the sequences' waits.
constexpr double kTolerance = 1e-6;

// The table of kinds, for the whole process: the rows are plain functions, the same for every World. A row
// is copied in, so a frame reads a kind's function straight from the table.
constexpr std::size_t MaxKinds = 64;
std::array<TweenKind, MaxKinds> g_kinds{};
std::array<const TweenKind*, MaxKinds> g_kindSources{};
std::size_t g_kindCount = 0;

std::uint8_t KindIndex(const TweenKind& kind) {
    for (std::size_t i = 0; i < g_kindCount; ++i)
        if (g_kindSources[i] == &kind) return static_cast<std::uint8_t>(i);
    assert(g_kindCount < MaxKinds && "more kinds of tween than the table holds");
    assert(kind.read && kind.write && "a tween kind reads and writes its target");
    g_kinds[g_kindCount] = kind;
    g_kindSources[g_kindCount] = &kind;
    return static_cast<std::uint8_t>(g_kindCount++);
}

const TweenKind& KindOf(const TweenRecord& r) {
    return g_kinds[r.kind];
}

template <class Flag>
void SetFlag(std::uint8_t& flags, Flag flag, bool on) {
    flags = static_cast<std::uint8_t>(on ? (flags | flag) : (flags & ~flag));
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
    _warm.clear();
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
    r.kind = KindIndex(kind);
    r.end = end;
    r.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    // Twice the tolerance short of the end, so that the shortcut never takes a frame that ends the cycle;
    // the last moments of a cycle go through Advance, which decides exactly.
    r.clearlyInside = static_cast<double>(r.duration) - 2.0 * kTolerance;
    const bool batched = g_kinds[r.kind].writeMany != nullptr;
    assert((target || !batched) && "a kind written in runs always has a target");
    r.flags = Record::Fresh | (batched ? Record::Batched : 0);
    if (target) {
        r.target = const_cast<Object*>(target);
        r.targetId = target->Id();
    }
    _warm.push_back({1, 0, slot, false});
    return Tween(slot, serial);
}

void TweenRunner::SetJump(Tween t, float height, int jumps) {
    if (TweenExtras* x = ExtrasOf(t)) {
        x->height = height;
        x->jumps = std::clamp(jumps, 1, 0xFFFF);
    }
}

void TweenRunner::SetFloatAccess(Tween t, std::function<float()> get, std::function<void(float)> set) {
    if (TweenExtras* x = ExtrasOf(t)) x->access = TweenExtras::FloatAccess{std::move(get), std::move(set)};
}

void TweenRunner::SetColorAccess(Tween t, std::function<engine::Color()> get,
                                 std::function<void(const engine::Color&)> set) {
    if (TweenExtras* x = ExtrasOf(t)) x->access = TweenExtras::ColorAccess{std::move(get), std::move(set)};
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

TweenExtras* TweenRunner::ExtrasOf(Tween t) {
    return Index(t) == kNone ? nullptr : &_cold[t._slot].extras;
}

TweenExtras& TweenRunner::ExtrasFor(std::uint32_t i) {
    return KindOf(_records[i]).usesExtras ? _cold[_warm[i].slot].extras : NoTweenExtras();
}

void TweenRunner::SetBackward(std::uint32_t i) {
    Record& r = _records[i];
    SetFlag(r.flags, Record::Backward, r.loopType == LoopType::Yoyo && (_warm[i].cycle & 1));
}

void TweenRunner::MarkBegun(std::uint32_t i) {
    // As if made now: during the phase, a record the loop has yet to reach begins in this phase; one it has
    // passed begins in the next one's frame without the 0 step, as it would have been advanced already.
    const bool reachedYet = !_inPhase || i > _visiting;
    SetFlag(_records[i].flags, Record::Fresh, reachedYet);
}

void TweenRunner::SetEase(Tween t, Ease ease, float overshoot) {
    const std::uint32_t i = Index(t);
    if (i == kNone) return;
    _records[i].ease = ease;
    _records[i].overshoot = overshoot;
}

void TweenRunner::SetDelay(Tween t, float seconds) {
    Record* r = Find(t);
    if (!r) return;
    const float delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    _cold[t._slot].delay = delay;
    if (!(r->flags & Record::Captured)) r->position = -static_cast<double>(delay);
}

void TweenRunner::SetLoops(Tween t, int loops, LoopType type) {
    const std::uint32_t i = Index(t);
    if (i == kNone) return;
    _warm[i].loops = loops < 0 ? -1 : std::max(loops, 1);
    _records[i].loopType = type;
    SetBackward(i);
}

void TweenRunner::SetRelative(Tween t, bool relative) {
    if (const std::uint32_t i = Index(t); i != kNone && !(_records[i].flags & Record::Captured))
        _warm[i].relative = relative;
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
    if (TweenExtras* x = ExtrasOf(t)) x->onComplete = std::move(callback);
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
    const Cold& cold = _cold[t._slot];
    r.position = includeDelay ? -static_cast<double>(cold.delay) : 0.0;
    _warm[i].cycle = 0;
    SetBackward(i);
    MarkBegun(i);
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
    if (_records[i].flags & Record::Dead) return;
    _records[i].position = std::max(_records[i].position, 0.0);
    if (_warm[i].loops > 0)
        FinishLastCycle(i);
    else
        Finish(i);
}

void TweenRunner::FinishLastCycle(std::uint32_t i) {
    Warm& w = _warm[i];
    const int remaining = w.loops - 1 - w.cycle;
    if (remaining > 0 && _records[i].loopType == LoopType::Incremental) Shift(i, remaining);
    w.cycle = w.loops - 1;
    SetBackward(i);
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
        const std::uint32_t slot = _warm[i].slot;
        if (complete)
            Complete(Tween(slot, _slots[slot].serial));
        else
            MarkDead(static_cast<std::uint32_t>(i));
    }
    return n;
}

// ---- the tween phase ----

void TweenRunner::OnTweens() {
    const TimeState& time = World::Current().TimeData();
    const double gameDelta = std::max(0.0, time.time - _lastGameTime);
    const double unscaledDelta = std::max(0.0, time.unscaledTime - _lastUnscaledTime);
    _lastGameTime = time.time;
    _lastUnscaledTime = time.unscaledTime;
    _inPhase = true;
    // Running tweens of a kind that runs no game code are written run by run: a run is a stretch of such
    // records of one kind, each given its eased progress, then written in one loop. Everything else (starts,
    // delays, ends of cycles, value tweens) goes one by one after the run before it is written, so the writes
    // keep the order in which the tweens were made. No game code runs while a run gathers, so its records
    // stay in place until it is written.
    std::uint32_t runStart = 0;
    std::uint8_t runKind = 0;
    const auto writeRun = [&](std::uint32_t end) {
        if (end > runStart) g_kinds[runKind].writeMany(_records.data() + runStart, end - runStart);
    };
    // Tweens made by callables during the loop are appended, so the loop reaches them after the older ones.
    Record* records = _records.data();
    Record* end = records + _records.size();
    for (Record* r = records; r != end; ++r) {
        constexpr std::uint8_t gate =
            Record::Dead | Record::Paused | Record::Fresh | Record::Captured | Record::Batched;
        // Batched kinds always have a target.
        if ((r->flags & gate) == (Record::Captured | Record::Batched) && Object::IsStillAlive(r->targetId) &&
            (r->ownerId.index == 0 || Object::IsStillAlive(r->ownerId))) {
            // The common case: a started tween well inside its cycle.
            const double position = r->position + ((r->flags & Record::Unscaled) ? unscaledDelta : gameDelta);
            if (position >= 0.0 && position < r->clearlyInside) {
                r->position = position;
                r->eased = EasedAt(*r, position);
                if (r->kind != runKind) {
                    const auto i = static_cast<std::uint32_t>(r - records);
                    writeRun(i);
                    runStart = i;
                    runKind = r->kind;
                }
                continue;
            }
        }
        const auto i = static_cast<std::uint32_t>(r - records);
        writeRun(i);
        runStart = i + 1;
        _visiting = i;
        StepAlone(i, gameDelta, unscaledDelta);
        records = _records.data();
        end = records + _records.size();
        r = records + i;
    }
    writeRun(static_cast<std::uint32_t>(_records.size()));
    _inPhase = false;
    if (_dead > 0) Compact();
}

void TweenRunner::StepAlone(std::uint32_t i, double gameDelta, double unscaledDelta) {
    Record& r = _records[i];
    if (r.flags & Record::Dead) return;
    // A tween begins in the first phase it meets after it was made, paused or not.
    const bool fresh = (r.flags & Record::Fresh) != 0;
    r.flags &= static_cast<std::uint8_t>(~Record::Fresh);
    if (r.flags & Record::Paused) return;
    if (!TargetsAlive(r)) {
        MarkDead(i);
        return;
    }
    Advance(i, fresh ? 0.0 : (r.flags & Record::Unscaled) ? unscaledDelta : gameDelta);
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
    Warm& w = _warm[i];
    if (r->duration <= 0.0f) {
        if (w.loops > 0) {
            w.cycle = w.loops - 1;
            SetBackward(i);
            Finish(i);
        } else {
            Apply(i, 1.0f);  // a zero-length cycle without end rests at its end
        }
        return;
    }
    if (r->position + kTolerance >= r->duration) {
        const auto whole = static_cast<std::int64_t>((r->position + kTolerance) / r->duration);
        if (w.loops > 0 && w.cycle + whole >= w.loops) {
            FinishLastCycle(i);
            return;
        }
        r->position = std::max(0.0, r->position - static_cast<double>(whole) * r->duration);
        if (r->loopType == LoopType::Incremental)
            Shift(i, static_cast<int>(std::min<std::int64_t>(whole, 1 << 20)));
        // Only the parity matters for an endless yoyo, so the count may wrap.
        w.cycle = static_cast<std::int32_t>((static_cast<std::int64_t>(w.cycle) + whole) & 0x3FFFFFFF);
        SetBackward(i);
    }
    Apply(i, EasedAt(*r, r->position));
}

bool TweenRunner::Capture(std::uint32_t i) {
    Vector4 start{0.0f};
    const TweenKind& kind = KindOf(_records[i]);
    if (!kind.read(_records[i], ExtrasFor(i), start)) {
        MarkDead(i);
        return false;
    }
    // A getter may have made tweens (records move) or ended this one.
    Record& r = _records[i];
    if (r.flags & Record::Dead) return false;
    const bool relative = _warm[i].relative;
    r.start = start;
    if (kind.resolveEnd)
        r.end = kind.resolveEnd(start, r.end, relative);
    else if (relative)
        r.end += start;
    r.flags |= Record::Captured;
    Cold& cold = _cold[_warm[i].slot];
    cold.originStart = r.start;
    cold.originEnd = r.end;
    return true;
}

bool TweenRunner::Apply(std::uint32_t i, float e) {
    if (KindOf(_records[i]).write(_records[i], ExtrasFor(i), e)) return true;
    MarkDead(i);
    return false;
}

void TweenRunner::Finish(std::uint32_t i) {
    const std::uint32_t slot = _warm[i].slot;
    if (!Apply(i, (_records[i].flags & Record::Backward) ? 0.0f : 1.0f)) return;
    if (_records[i].flags & Record::Dead) return;  // a setter ended it
    // The message names the target, or the owner of a call.
    const ObjectId subject = _records[i].targetId.index != 0 ? _records[i].targetId : _records[i].ownerId;
    MarkDead(i);
    std::function<void()> callback = std::move(_cold[slot].extras.onComplete);
    if (callback) Guarded({"tween", "a completion callback", subject}, callback);
}

void TweenRunner::MarkDead(std::uint32_t i) {
    Record& r = _records[i];
    if (r.flags & Record::Dead) return;
    r.flags |= Record::Dead;
    _slots[_warm[i].slot].serial = 0;
    ++_dead;
}

void TweenRunner::Shift(std::uint32_t i, int cycles) {
    Record& r = _records[i];
    if (const auto shift = KindOf(r).shift) {
        shift(r, cycles);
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
        const std::uint32_t slot = _warm[i].slot;
        if (_records[i].flags & Record::Dead) {
            _cold[slot] = Cold{};
            _slots[slot] = Slot{};
            _freeSlots.push_back(slot);
            continue;
        }
        if (w != i) {
            _records[w] = _records[i];
            _warm[w] = _warm[i];
        }
        _slots[slot].index = w;
        ++w;
    }
    _records.resize(w);
    _warm.resize(w);
    _dead = 0;
}

}  // namespace engine
