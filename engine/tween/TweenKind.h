// What the tween runner knows of one kind of tween (a world move, a local scale, a UI fade...): one row of
// the runner's table of kinds, entered the first time a tween of the kind is made. The runner does the
// timing, loops, delays and lifetime for every kind alike; the row says how to read and write the target.
// Adding a kind is writing its row: modules above tween (ui, for its graphics) write rows for their own
// targets, so the tween module knows nothing of them.
// Depends on engine/core (Object) and engine/math.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenRunner;
enum class LoopType : std::uint8_t;

// What a frame reads for one running tween, kept contiguous in the order the tweens were made and small, so
// that ten thousand of them stream through the cache. The rest is kept by the runner apart.
struct TweenRecord {
    enum Flag : std::uint8_t {
        Dead = 1 << 0,
        Paused = 1 << 1,
        Unscaled = 1 << 2,
        Batched = 1 << 3,   // its kind is written run by run (TweenKind::writeMany)
        Captured = 1 << 4,  // the start value is read
        Snapping = 1 << 5,
        Backward = 1 << 6,  // a yoyo cycle that plays from the end to the start
        Fresh = 1 << 7,     // it (re)begins in the next tween phase it meets, and advances by 0 there
    };

    // xyz for vectors and Euler angles, (x, y, z, w) for a quaternion, rgba for a colour, a float in x.
    Vector4 start{0.0f};
    Vector4 end{0.0f};
    double position = 0.0;     // seconds into the current cycle; below 0 while the delay runs
    double clearlyInside = 0;  // positions below it are well inside a cycle (the runner's shortcut)
    Object* target = nullptr;  // valid while targetId is alive
    ObjectId targetId;
    ObjectId ownerId;
    float duration = 0.0f;
    float overshoot = DefaultOvershoot;
    float eased = 0.0f;     // this frame's eased progress, for TweenKind::writeMany
    std::uint8_t kind = 0;  // the row in the runner's table
    Ease ease = DefaultEase;
    LoopType loopType{};
    std::uint8_t flags = 0;

    bool Has(Flag f) const { return (flags & f) != 0; }
    // The target as the type its kind writes to.
    template <class T>
    T& Target() const {
        return *static_cast<T*>(target);
    }
};

// What some kinds keep beside the record, by tween: the callables of value tweens (FloatTo, ColorTo), the
// arcs of a jump, the completion callback. No std::function is touched by a frame of transform tweens.
struct TweenExtras {
    struct FloatAccess {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    struct ColorAccess {
        std::function<Color()> get;
        std::function<void(const Color&)> set;
    };
    std::function<void()> onComplete;
    std::variant<std::monostate, FloatAccess, ColorAccess> access;
    float height = 0.0f;  // of each arc of a jump
    int jumps = 1;
};

struct TweenKind {
    // Reads the target's current value, the start of the tween. False ends the tween (a getter threw).
    // Runs once, when the delay is over.
    bool (*read)(const TweenRecord& record, TweenExtras& extras, Vector4& value) = nullptr;
    // Writes the value at eased progress `e` (0 at the start, 1 at the end, beyond both for the overshooting
    // eases). False ends the tween. A kind that runs game code must not use `record` after it: game code may
    // make tweens, which moves the records.
    bool (*write)(const TweenRecord& record, TweenExtras& extras, float e) = nullptr;
    // The end once the start is known, from the end as given; `relative`: the given end is a change from the
    // start. Null: a relative end is added to the start.
    Vector4 (*resolveEnd)(const Vector4& start, const Vector4& end, bool relative) = nullptr;
    // Moves start and end on by `cycles` whole cycles, for incremental loops. Null: the change of one cycle
    // is added to both as often.
    void (*shift)(TweenRecord& record, int cycles) = nullptr;
    // Whether read and write use the extras; without, a frame does not look them up.
    bool usesExtras = false;
    // `write` over a run of consecutive records of the kind, each with this frame's `eased`
    // (WriteEach<write>), for kinds whose write runs no game code and needs no extras and whose target is
    // always set. The runner then writes the running tweens of a frame run by run, each in one loop. Null:
    // one call of `write` per tween.
    void (*writeMany)(const TweenRecord* records, std::size_t count) = nullptr;
};

// What the functions of a kind without extras get for them: nothing in it.
inline TweenExtras& NoTweenExtras() {
    static TweenExtras none;
    return none;
}

// The writeMany of a kind whose write is `Write`: the loop sees the write in line.
template <bool (*Write)(const TweenRecord&, TweenExtras&, float)>
void WriteEach(const TweenRecord* records, std::size_t count) {
    TweenExtras& none = NoTweenExtras();
    for (std::size_t k = 0; k < count; ++k)
        Write(records[k], none, records[k].eased);
}

// The kinds the tween module itself provides.
namespace TweenKinds {
extern const TweenKind Position;
extern const TweenKind LocalPosition;
extern const TweenKind Rotation;
extern const TweenKind LocalRotation;
extern const TweenKind EulerRotation;
extern const TweenKind LocalEulerRotation;
extern const TweenKind RotateBy;
extern const TweenKind Scale;
extern const TweenKind Jump;
extern const TweenKind LocalJump;
extern const TweenKind Float;
extern const TweenKind Color;
extern const TweenKind Call;
}  // namespace TweenKinds

// Mixes two values so that exactly a comes out at 0 and exactly b at 1: a finished tween leaves its end value
// as given.
inline Vector4 TweenMix(const Vector4& a, const Vector4& b, float t) {
    return a * (1.0f - t) + b * t;
}

}  // namespace engine
