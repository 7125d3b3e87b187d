// What the tween runner knows of one kind of tween (a world move, a local scale, a UI fade...): a row of four
// functions. The runner does the timing, loops, delays and lifetime for every kind alike; the row reads and
// writes the target. Adding a kind is writing its row: modules above tween (ui, for its graphics) write rows
// for their own targets, so the tween module knows nothing of them.
// Depends on engine/core (Object) and engine/math.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenRunner;
struct TweenKind;
enum class LoopType : std::uint8_t;

// Everything a frame reads for one tween, kept contiguous in the order the tweens were made.
struct TweenRecord {
    Vector4 start{
        0.0f};  // xyz for vectors and Euler angles, (x, y, z, w) for a quaternion, rgba, a float in x
    Vector4 end{0.0f};
    double position = 0.0;     // seconds into the current cycle; below 0 while the delay runs
    Object* target = nullptr;  // valid while targetId is alive
    const TweenKind* kind = nullptr;
    ObjectId targetId;
    ObjectId ownerId;
    float duration = 0.0f;
    float overshoot = DefaultOvershoot;
    float height = 0.0f;           // of a jump
    std::int32_t loops = 1;        // -1: without end
    std::int32_t cycle = 0;        // cycles completed
    std::uint32_t beginPhase = 0;  // the tween phase in which it (re)began; it does not advance in it
    std::uint32_t slot = 0;
    std::uint16_t jumps = 1;
    Ease ease = DefaultEase;
    LoopType loopType{};
    std::uint8_t flags = 0;  // of Flag

    enum Flag : std::uint8_t {
        Dead = 1 << 0,
        Paused = 1 << 1,
        Unscaled = 1 << 2,
        Relative = 1 << 3,
        Captured = 1 << 4,
        Snapping = 1 << 5,
    };

    bool Has(Flag f) const { return (flags & f) != 0; }
    // The target as the type its kind says it is.
    template <class T>
    T& Target() const {
        return *static_cast<T*>(target);
    }
};

// The callables of value tweens (FloatTo, ColorTo) and the completion callback: kept apart from the records,
// so that a frame of transform tweens touches no std::function.
struct TweenCallables {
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
};

struct TweenKind {
    // Reads the target's current value, the start of the tween. False ends the tween (a getter threw).
    // Runs once, when the delay is over.
    bool (*read)(TweenRunner& runner, const TweenRecord& record, Vector4& value);
    // Writes the value at eased progress `e` (0 at the start, 1 at the end, beyond both for the overshooting
    // eases). False ends the tween. A kind that runs game code must not use `record` after it: game code may
    // make tweens, which moves the records.
    bool (*write)(TweenRunner& runner, const TweenRecord& record, float e);
    // The end once the start is known, from the end as given; `relative`: the given end is a change from the
    // start. Null: a relative end is added to the start.
    Vector4 (*resolveEnd)(const Vector4& start, const Vector4& end, bool relative);
    // Moves start and end on by `cycles` whole cycles, for incremental loops. Null: the change of one cycle
    // is added to both as often.
    void (*shift)(TweenRecord& record, int cycles);
};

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
