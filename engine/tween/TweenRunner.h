// The World's subsystem that stores and advances tweens in the frame's tween phase. Game code uses the Tween
// handle (Tween.h); this is its storage: small records in the order the tweens were made (TweenRecord), what
// only starts, loops and ends read beside them, a slot table with serial numbers behind the handles, and the
// callables apart, so that advancing a transform tween touches no std::function. What a tween does to its
// target is its kind's (TweenKind.h), looked up in one table of kinds.
// Depends on engine/core.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenKind.h"

namespace engine {

class TweenRunner final : public Subsystem {
public:
    TweenRunner();
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // The runner of the current World, made on first use.
    static TweenRunner& Get();
    // The runner of the current World if it has one.
    [[nodiscard]] static TweenRunner* Find() { return s_current; }

    // A new tween of `kind` on `target` (of the type the kind writes to; the owner or nullptr for value
    // tweens and calls). `end` holds the end value: xyz for vectors and Euler angles, a quaternion as
    // (x, y, z, w), a colour as (r, g, b, a), a float in x. The kind joins the table of kinds the first time.
    Tween Make(const TweenKind& kind, const Object* target, const Vector4& end, float duration);
    void SetJump(Tween t, float height, int jumps);
    void SetFloatAccess(Tween t, std::function<float()> get, std::function<void(float)> set);
    void SetColorAccess(Tween t, std::function<engine::Color()> get,
                        std::function<void(const engine::Color&)> set);

    void SetEase(Tween t, Ease ease, float overshoot);
    void SetDelay(Tween t, float seconds);
    void SetLoops(Tween t, int loops, LoopType type);
    void SetRelative(Tween t, bool relative);
    void SetIgnoreTimeScale(Tween t, bool ignore);
    void SetSnapping(Tween t, bool snapping);
    void SetOwner(Tween t, const Object& owner);
    void SetOnComplete(Tween t, std::function<void()> callback);

    void Pause(Tween t);
    void Play(Tween t);
    void Restart(Tween t, bool includeDelay);
    void Kill(Tween t);
    void Complete(Tween t);
    bool IsActive(Tween t) const { return Index(t) != kNone; }
    bool IsPlaying(Tween t) const;
    int KillAll(ObjectId target, bool complete);
    std::size_t ActiveCount() const { return _records.size() - _dead; }

    void OnTweens() override;
    void OnShutdown() override;

private:
    using Record = TweenRecord;
    // What starts, loops and ends read, by record index (moved with the records).
    struct Warm {
        std::int32_t loops = 1;  // -1: without end
        std::int32_t cycle = 0;  // cycles completed
        std::uint32_t slot = 0;
        bool relative = false;
    };
    // What a frame does not read, by slot.
    struct Cold {
        TweenExtras extras;
        Vector4 originStart{0.0f};  // the start and end values as captured, for Restart
        Vector4 originEnd{0.0f};
        float delay = 0.0f;
    };
    struct Slot {
        std::uint32_t serial = 0;  // of the tween in the slot; 0 when free or its tween has ended
        std::uint32_t index = 0;   // of its record
    };

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t Index(Tween t) const;
    [[nodiscard]] Record* Find(Tween t);
    TweenExtras* ExtrasOf(Tween t);
    // The ids were taken from live objects, whose slots stay for good.
    static bool TargetsAlive(const Record& r) {
        return (r.targetId.index == 0 || Object::IsStillAlive(r.targetId)) &&
               (r.ownerId.index == 0 || Object::IsStillAlive(r.ownerId));
    }
    // The extras a kind's functions get: the tween's own when the kind uses them, else a blank.
    TweenExtras& ExtrasFor(std::uint32_t i);
    void MarkBegun(std::uint32_t i);
    void SetBackward(std::uint32_t i);
    // The eased progress at `position` into the record's cycle, run backwards on a yoyo's way back.
    static float EasedAt(const Record& r, double position) {
        float t = static_cast<float>(position / r.duration);
        if (r.flags & Record::Backward) t = 1.0f - t;
        return EaseValue(r.ease, t, r.overshoot);
    }

    // Each takes the record's index and may run game callables that make or end tweens: records move.
    // StepAlone: a tween's step in the phase when it is not one of a run written at once.
    void StepAlone(std::uint32_t i, double gameDelta, double unscaledDelta);
    void Advance(std::uint32_t i, double dt);
    bool Capture(std::uint32_t i);
    bool Apply(std::uint32_t i, float eased);
    void Finish(std::uint32_t i);
    // Skips to the end of a tween's last cycle (an incremental one moved on by the cycles it skips) and
    // finishes it.
    void FinishLastCycle(std::uint32_t i);
    void MarkDead(std::uint32_t i);
    void Shift(std::uint32_t i, int cycles);
    void Compact();
    void Reset();

    static TweenRunner* s_current;
    static std::uint32_t s_nextSerial;

    std::vector<Record> _records;
    std::vector<Warm> _warm;   // beside _records, index for index
    std::deque<Cold> _cold;    // by slot; a deque keeps each in place while its callables run
    std::vector<Slot> _slots;  // slot 0 is never used, so a default handle names nothing
    std::vector<std::uint32_t> _freeSlots;
    std::size_t _dead = 0;  // records marked dead and not yet removed
    bool _inPhase = false;
    std::uint32_t _visiting = 0;  // during the phase: the index of the record being advanced
    double _lastGameTime = 0.0;
    double _lastUnscaledTime = 0.0;
};

}  // namespace engine
